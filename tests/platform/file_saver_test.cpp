/*
 * Tests SaveFile, which writes text through a callback and reports an outcome, an errno and any
 * recovery copy. A regular file is replaced by a new one that keeps its mode and owner; a
 * hard-linked file is written in place, behind a recovery copy; devices, fifos, sockets and
 * /dev/fd names are written through as they are. The fixture gives each test an empty folder and
 * an empty recovery folder, and Look reads what lies on disk afterwards. Tests that need root,
 * another user, a kill or an injected fault run the separate helper program and read back its one
 * output line.
 */
#include "platform/file_saver.h"
#include "support/socket_listener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// What lands on disk under a name.
struct OnDisk {
    // Stays false when lstat fails, for example because nothing exists under the name.
    bool exists = false;
    mode_t type = 0;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    dev_t rdev = 0;
    QByteArray bytes;
};

// lstat looks at a symbolic link itself, not at its target. Bytes are read only from regular
// files, since opening a fifo for reading would wait for a writer.
OnDisk Look(const QString& path) {
    OnDisk seen;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return seen;
    seen = {true,      st.st_mode & S_IFMT, st.st_mode & 07777, st.st_uid, st.st_gid,
            st.st_ino, st.st_nlink,         st.st_rdev,         {}};
    if (S_ISREG(st.st_mode)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) seen.bytes = f.readAll();
    }
    return seen;
}

// A writer that throws on a short write, which is how SaveFile learns that writing failed.
WriteText Writing(const QByteArray& text) {
    return [text](QIODevice& out) {
        if (out.write(text) != text.size()) throw std::runtime_error("short write");
    };
}

// Hidden and system entries count too, so any temporary left beside a file shows up.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

class FileSaverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid() && recovery.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Put(const QString& name, const QByteArray& bytes, mode_t mode = 0644) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(Path(name)).constData(), mode), 0);
    }
    SaveResult Save(const QString& path, const QByteArray& text) {
        // The recovery folder is passed with a trailing '/'.
        return SaveFile(path, Writing(text), recovery.path() + '/');
    }

    QTemporaryDir dir;
    QTemporaryDir recovery;
};

TEST_F(FileSaverTest, FileIsReplacedWholeWithItsModeKept) {
    // Read-only modes are included: the old file is replaced rather than written, so saving works
    // even when the file itself is not writable.
    for (mode_t mode : {0600, 0640, 0644, 0444, 0400, 0755, 0604}) {
        Put("f", "old text", mode);
        const OnDisk before = Look(Path("f"));
        ASSERT_TRUE(Save(Path("f"), "new text").Saved()) << std::oct << mode;
        const OnDisk after = Look(Path("f"));
        EXPECT_EQ(after.bytes, "new text") << std::oct << mode;
        EXPECT_EQ(after.mode, mode) << std::oct << mode;
        EXPECT_NE(after.inode, before.inode) << "replaced, not written over";
        EXPECT_EQ(Entries(dir.path()), QStringList{"f"}) << "nothing left beside it";
    }
}

TEST_F(FileSaverTest, NewFileGetsTheModeOfAnyCreatedFile) {
    // QFile creates files as 0666 masked by the umask, so 027 gives 0640, the mode a new file from
    // the saver must also have.
    const mode_t previous = ::umask(027);
    const SaveResult result = Save(Path("new"), "text");
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ::umask(previous);
    ASSERT_TRUE(result.Saved());
    EXPECT_EQ(Look(Path("new")).bytes, "text");
    EXPECT_EQ(Look(Path("new")).mode, Look(Path("plain")).mode);
    EXPECT_EQ(Look(Path("new")).mode, mode_t(0640));
}

// Half the new text is written and then an exception is thrown. The old bytes and mode must stay,
// and the unfinished temporary must be gone.
TEST_F(FileSaverTest, FailedWriteLeavesTheOldFileWhole) {
    Put("f", "old text", 0444);
    const SaveResult result = SaveFile(
        Path("f"),
        [](QIODevice& out) {
            out.write("half of the new");
            throw std::runtime_error("the disk is full");
        },
        recovery.path() + '/');
    EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(Look(Path("f")).bytes, "old text");
    EXPECT_EQ(Look(Path("f")).mode, mode_t(0444));
    EXPECT_EQ(Entries(dir.path()), QStringList{"f"});
}

// The link is followed: the target gets the text and the link stays a link. A dangling link
// creates its missing target.
TEST_F(FileSaverTest, SymbolicLinkKeepsPointingAtItsTarget) {
    Put("target", "old");
    ASSERT_TRUE(QFile::link("target", Path("link")));
    ASSERT_TRUE(Save(Path("link"), "new").Saved());
    EXPECT_EQ(Look(Path("link")).type, mode_t(S_IFLNK));
    EXPECT_EQ(QFileInfo(Path("link")).symLinkTarget(), Path("target"));
    EXPECT_EQ(Look(Path("target")).bytes, "new");

    ASSERT_TRUE(QFile::link("missing", Path("dangling")));
    ASSERT_TRUE(Save(Path("dangling"), "made").Saved());
    EXPECT_EQ(Look(Path("dangling")).type, mode_t(S_IFLNK));
    EXPECT_EQ(Look(Path("missing")).bytes, "made");
}

// Replacing the file would split the two names apart, so the same inode is written over and both
// names see the new text.
TEST_F(FileSaverTest, HardLinkedFileIsWrittenInPlaceForEveryName) {
    Put("a", "old text that is longer", 0640);
    ASSERT_EQ(
        ::link(QFile::encodeName(Path("a")).constData(), QFile::encodeName(Path("b")).constData()),
        0);
    const OnDisk before = Look(Path("a"));
    ASSERT_TRUE(Save(Path("a"), "new").Saved());
    for (const char* name : {"a", "b"}) {
        const OnDisk after = Look(Path(name));
        EXPECT_EQ(after.bytes, "new") << name;
        EXPECT_EQ(after.inode, before.inode) << name;
        EXPECT_EQ(after.links, nlink_t(2)) << name;
        EXPECT_EQ(after.mode, mode_t(0640)) << name;
    }
    EXPECT_TRUE(Entries(recovery.path()).isEmpty()) << "the recovery copy goes once saved";
}

// Without a usable recovery folder, whether empty or missing, a write in place is refused rather
// than risked, and the other name keeps the old text.
TEST_F(FileSaverTest, NoInPlaceWriteWithoutARecoveryCopy) {
    Put("a", "old");
    ASSERT_EQ(
        ::link(QFile::encodeName(Path("a")).constData(), QFile::encodeName(Path("b")).constData()),
        0);
    const QString nowhere = dir.filePath("no/such/folder/");
    for (const QString& recoveryDir : {QString(), nowhere}) {
        const SaveResult result = SaveFile(Path("a"), Writing("new"), recoveryDir);
        EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed) << recoveryDir.toStdString();
        EXPECT_EQ(Look(Path("b")).bytes, "old");
    }
}

TEST_F(FileSaverTest, FolderIsNoFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const SaveResult result = Save(Path("folder"), "text");
    EXPECT_EQ(result.outcome, SaveOutcome::CannotOpen);
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_EQ(Look(Path("folder")).type, mode_t(S_IFDIR));
    // An empty path also fails to open.
    EXPECT_EQ(Save(QString(), "text").outcome, SaveOutcome::CannotOpen);
    const SaveResult noFolder = Save(Path("missing/file"), "text");
    EXPECT_EQ(noFolder.outcome, SaveOutcome::CannotOpen);
    EXPECT_EQ(noFolder.error, ENOENT);
}

// ---- Files that are not regular files are written as they are ----

TEST_F(FileSaverTest, DeviceStaysADevice) {
    // A null device of our own first; the system's one only once that has held.
    const QString own = Path("null");
    // mknod needs privilege. Without it only the system's null device is tried.
    if (::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        ASSERT_TRUE(Save(own, "text").Saved());
        ASSERT_EQ(Look(own).type, mode_t(S_IFCHR));
        // The saved device keeps its type and the same device numbers.
        ASSERT_EQ(Look(own).rdev, makedev(1, 3));
    } else {
        std::printf("no device node of our own (%s); trying /dev/null alone\n",
                    std::strerror(errno));
    }
    const OnDisk before = Look("/dev/null");
    ASSERT_EQ(before.type, mode_t(S_IFCHR));
    // The system device is written through and never replaced: its inode, numbers and mode stay
    // the same.
    EXPECT_TRUE(Save("/dev/null", "text").Saved());
    const OnDisk after = Look("/dev/null");
    EXPECT_EQ(after.type, mode_t(S_IFCHR));
    EXPECT_EQ(after.rdev, before.rdev);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.mode, before.mode);
}

TEST_F(FileSaverTest, FifoIsWrittenAsItIs) {
    const QString fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a fifo for writing blocks until a reader opens it, so the reader has to run in its
    // own thread.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) received = f.readAll();
    });
    const QByteArray text(300000, 'x'); // more than a pipe holds at once
    const SaveResult result = Save(fifo, text);
    reader.join();
    EXPECT_TRUE(result.Saved());
    EXPECT_EQ(received, text);
    EXPECT_EQ(Look(fifo).type, mode_t(S_IFIFO));
}

TEST_F(FileSaverTest, FifoWhoseReaderLeavesIsAFailedWriteNotAKilledProgram) {
    const QString fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::thread reader([&] {
        QFile f(fifo);
        // The reader takes 10 bytes and closes, so later writes find no reader.
        if (f.open(QIODevice::ReadOnly)) f.read(10); // and goes
    });
    const SaveResult result = Save(fifo, QByteArray(1 << 20, 'x'));
    reader.join();
    EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
    // The write must fail with EPIPE; the program must not be ended by the signal.
    EXPECT_EQ(result.error, EPIPE);
}

TEST_F(FileSaverTest, SocketIsWrittenAsItIs) {
    // A name short enough for a socket address, and one far too long for it.
    const QString deep = QString("deep/") + QString(60, 'd') + '/' + QString(60, 'e');
    ASSERT_TRUE(QDir(dir.path()).mkpath(deep));
    for (const QString& path : {Path("sock"), Path(deep + "/sock")}) {
        const QByteArray text(200000, 's');
        // Listens at the path and gathers everything sent to it.
        SocketListener listener(path);
        ASSERT_TRUE(listener.Bound()) << path.toStdString();
        const SaveResult result = Save(path, text);
        EXPECT_TRUE(result.Saved()) << path.size() << " " << result.error;
        EXPECT_EQ(listener.Received(), text) << path.size();
        EXPECT_EQ(Look(path).type, mode_t(S_IFSOCK));
    }
}

TEST_F(FileSaverTest, DescriptorNameIsWrittenThroughTheDescriptor) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The write end of a pipe reached by its /dev/fd name; the text must arrive at the read end.
    const SaveResult result = Save(QString("/dev/fd/%1").arg(ends[1]), "through the pipe");
    ::close(ends[1]);
    char buffer[64] = {};
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    ::close(ends[0]);
    EXPECT_TRUE(result.Saved());
    // qMax keeps a failed read, which returns -1, from turning into a negative length.
    EXPECT_EQ(QByteArray(buffer, int(qMax<ssize_t>(n, 0))), "through the pipe");
}

// ---- Owners, other users, kills and faults: through a second program ----

// Ids of a user and groups that no one else has on a test machine; as root the tests give
// files to them and run the saver as them, with no entry in the user database needed.
constexpr uid_t kOtherUser = 42420;
// The saver's own user id, used by the helper's --as option.
constexpr uid_t kSaver = 42421;
constexpr gid_t kSharedGroup = 42430;
constexpr gid_t kOtherGroup = 42431;

// Defaults of -1 and empty strings remain when the helper does not finish.
struct HelperRun {
    int exitCode = -1;
    QString outcome;
    int error = 0;
    QString recoveryCopy;
};

// An empty environment means the helper inherits this process's.
HelperRun RunHelper(const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess helper;
    if (!env.isEmpty()) helper.setProcessEnvironment(env);
    helper.start(QUORVANE_SAVER_HELPER, args);
    HelperRun run;
    // A helper that has not finished after 60 seconds leaves the run at its defaults.
    if (!helper.waitForFinished(60000)) return run;
    run.exitCode = helper.exitCode();
    const QStringList words =
        QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed().split(' ');
    run.outcome = words.value(0);
    run.error = words.value(1).toInt();
    run.recoveryCopy = words.value(2);
    return run;
}

// The mode is set after the owner, so the mode given is the one that stays even if the change of
// owner cleared bits.
bool Give(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), uid, gid) == 0 && ::chmod(native.constData(), mode) == 0;
}

TEST_F(FileSaverTest, OwnerAndGroupAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Put("f", "old");
    ASSERT_TRUE(Give(Path("f"), kOtherUser, kSharedGroup, 0640));
    const OnDisk before = Look(Path("f"));
    ASSERT_TRUE(Save(Path("f"), "new").Saved());
    const OnDisk after = Look(Path("f"));
    EXPECT_EQ(after.bytes, "new");
    EXPECT_EQ(after.uid, kOtherUser);
    EXPECT_EQ(after.gid, kSharedGroup);
    EXPECT_EQ(after.mode, mode_t(0640));
    EXPECT_NE(after.inode, before.inode);
}

TEST(FileSaverOtherUsers, SaverNeverTakesAFileOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the saver as another user";
    // Under /tmp: the tests' private home is closed to other users.
    QTemporaryDir dir(QDir("/tmp").filePath("quorvane-owners-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // 0711 lets other users pass through the folder without listing it.
    ASSERT_TRUE(Give(dir.path(), 0, 0, 0711));
    const QString recovery = dir.filePath("recovery");
    ASSERT_TRUE(QDir(dir.path()).mkdir("recovery"));
    // Only the saver can write recovery copies here.
    ASSERT_TRUE(Give(recovery, kSaver, kSharedGroup, 0700));

    // The saver is kSaver in kSharedGroup alone.
    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        mode_t folderMode; // a folder of kOtherUser
        const char* outcome;
        // True where the saver cannot make a replacement keeping owner, group and mode: the file
        // is another user's, its folder is closed to the saver, or its group is one the saver is
        // not in.
        bool inPlace;
    } cases[] = {
        {"another user's file the group may write", kOtherUser, kSharedGroup, 0664, 0777, "saved",
         true},
        {"another user's file the saver may only read", kOtherUser, kSharedGroup, 0644, 0777,
         "cannot-open", true},
        {"the saver's own file in the shared group", kSaver, kSharedGroup, 0660, 0777, "saved",
         false},
        {"the saver's own read-only file", kSaver, kSharedGroup, 0440, 0777, "saved", false},
        {"the saver's file in a folder it may not write", kSaver, kSharedGroup, 0644, 0755, "saved",
         true},
        {"the saver's file in a group it is not in", kSaver, kOtherGroup, 0664, 0777, "saved",
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString folder = dir.filePath(QString("case%1").arg(n++));
        const QString file = folder + "/file";
        ASSERT_TRUE(QDir().mkdir(folder));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old text");
        f.close();
        ASSERT_TRUE(Give(file, c.owner, c.group, c.mode));
        // The folder is another user's: 0777 lets the saver create a replacement beside the file,
        // 0755 does not.
        ASSERT_TRUE(Give(folder, kOtherUser, kOtherGroup, c.folderMode));
        const OnDisk before = Look(file);

        const HelperRun run =
            RunHelper({file, "new text", "--as", QString::number(kSaver),
                       QString::number(kSharedGroup), "--recovery", recovery + '/'});
        const OnDisk after = Look(file);
        EXPECT_EQ(run.outcome, c.outcome) << c.what;
        EXPECT_EQ(after.bytes, run.outcome == "saved" ? "new text" : "old text") << c.what;
        EXPECT_EQ(after.uid, c.owner) << c.what;
        EXPECT_EQ(after.gid, c.group) << c.what;
        EXPECT_EQ(after.mode, c.mode) << c.what;
        EXPECT_EQ(after.inode == before.inode, c.inPlace) << c.what;
        // No case may leave a recovery copy behind.
        EXPECT_TRUE(Entries(recovery).isEmpty()) << c.what;
    }
}

TEST_F(FileSaverTest, KillDuringTheSaveOfAReadOnlyFileNeverLeavesItWritable) {
    // 100 pieces of 16384 bytes, with at least 2 ms between pieces, so a save takes at least 200
    // ms.
    const QByteArray piece(16384, 'n');
    constexpr int kPieces = 100;
    const QByteArray whole = piece.repeated(kPieces);
    for (int run = 0; run < 10; ++run) {
        Put("f", "old text", 0444);
        QProcess helper;
        helper.start(QUORVANE_SAVER_HELPER,
                     {Path("f"), QString::fromLatin1(piece), "--slow", QString::number(kPieces)});
        // Waits for "started", which the helper prints after the first piece.
        ASSERT_TRUE(helper.waitForReadyRead(10000));
        // From the first piece to past the end of the save.
        QThread::msleep(ulong(run * 30));
        helper.kill();
        ASSERT_TRUE(helper.waitForFinished(10000));

        const OnDisk after = Look(Path("f"));
        // The mode is never loosened, not even for a moment during the save.
        EXPECT_EQ(after.mode, mode_t(0444)) << "run " << run;
        // The file holds either the old text or the whole new text, never a mix.
        EXPECT_TRUE(after.bytes == "old text" || after.bytes == whole)
            << "run " << run << ": " << after.bytes.size() << " bytes";
        // A temporary left by the kill is allowed only if it holds the whole new text.
        for (const QString& name : Entries(dir.path())) {
            if (name == "f") continue;
            EXPECT_EQ(Look(Path(name)).bytes, whole) << "half a file " << name.toStdString();
        }
    }
}

// Path of the library preloaded into the helper to inject write faults.
QString FaultShim() { return QUORVANE_FAULT_SHIM; }

TEST_F(FileSaverTest, InPlaceWriteBrokenMidwayLeavesTheWholeTextInARecoveryCopy) {
    const QByteArray text = QByteArray("new text ").repeated(1000);
    const struct {
        int writeAt;
        bool copyKept;
    } cases[] = {{4000, true}, {0, false}};
    for (const auto& c : cases) {
        QFile::remove(Path("a"));
        QFile::remove(Path("b"));
        Put("a", "old text");
        ASSERT_EQ(::link(QFile::encodeName(Path("a")).constData(),
                         QFile::encodeName(Path("b")).constData()),
                  0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", FaultShim());
        // ASan checks that it is the first library loaded; preloading the shim would fail that
        // check without this option.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        // The canonical path, so the shim recognizes the file however it is named.
        env.insert("QUORVANE_FAULT_PATH", QFileInfo(Path("a")).canonicalFilePath());
        // Writes to that file fail with ENOSPC from this byte onward, as the checks below expect.
        env.insert("QUORVANE_FAULT_WRITE_AT", QString::number(c.writeAt));
        const HelperRun run = RunHelper(
            {Path("a"), QString::fromLatin1(text), "--recovery", recovery.path() + '/'}, env);
        EXPECT_EQ(run.outcome, "write-failed") << c.writeAt;
        EXPECT_EQ(run.error, ENOSPC) << c.writeAt;
        if (c.copyKept) {
            ASSERT_FALSE(run.recoveryCopy.isEmpty());
            EXPECT_TRUE(run.recoveryCopy.startsWith(recovery.path() + '/'));
            EXPECT_EQ(Look(run.recoveryCopy).bytes, text);
            // The copy is private to the user, at 0600.
            EXPECT_EQ(Look(run.recoveryCopy).mode, mode_t(0600));
            // The other name shows the 4000 bytes written before the fault.
            EXPECT_EQ(Look(Path("b")).bytes, text.left(c.writeAt)) << "the file broke off";
            QFile::remove(run.recoveryCopy);
        } else {
            EXPECT_TRUE(run.recoveryCopy.isEmpty());
            EXPECT_EQ(Look(Path("b")).bytes, "old text") << "nothing was written into it";
        }
        // Each copy is removed after it is checked, so the recovery folder must be empty after
        // both cases.
        EXPECT_TRUE(Entries(recovery.path()).isEmpty());
    }
}

} // namespace
