// quorvane-convert with file names that are not UTF-8, given to it as the bytes they are.
#include "platform/file_by_name.h"
#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

const QByteArray kKoi = "\xF0\xD2\xC9\xD7\xC5\xD4\n";   // Привет in KOI-8R
const QByteArray kWin = "\xCF\xF0\xE8\xE2\xE5\xF2\r\n"; // the same in Windows-1251
const QByteArray kInput = "\xe2\xf5\xee\xe4.txt";       // вход.txt in Windows-1251
const QByteArray kOutput = "\xe2\xfb\xf5\xee\xe4.txt";  // выход.txt in Windows-1251

class ConvertByteNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid() && logs.isValid());
        folder = QFile::encodeName(dir.path()) + '/';
    }
    void TearDown() override {
        // By the bytes of the names: Qt cannot remove what it cannot name.
        ::nftw(
            folder.constData(),
            [](const char* path, const struct stat*, int, struct FTW*) {
                ::remove(path);
                return 0;
            },
            8, FTW_DEPTH | FTW_PHYS);
    }
    void Put(const QByteArray& name, const QByteArray& bytes) {
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    QByteArray Read(const QByteArray& name) const {
        QFile f;
        return OpenByName(f, NameFromBytes(folder + name), QIODevice::ReadOnly) ? f.readAll()
                                                                                : "<missing>";
    }
    QList<QByteArray> Entries() const {
        QList<QByteArray> names;
        for (const QString& entry : EntriesOf(NameFromBytes(folder))) names << NameBytes(entry);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs the program with these arguments, byte for byte; its status, what it printed and
    // what it said.
    int Run(const QList<QByteArray>& args) {
        std::vector<char*> argv{const_cast<char*>(QUORVANE_CONVERT_BIN)};
        for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
        argv.push_back(nullptr);
        const QByteArray out = QFile::encodeName(logs.filePath("printed"));
        const QByteArray err = QFile::encodeName(logs.filePath("said"));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, QUORVANE_CONVERT_BIN, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        printed = ReadAt(out);
        said = QString::fromUtf8(ReadAt(err));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QTemporaryDir dir;
    QTemporaryDir logs; // what the program printed and said, apart from its files
    QByteArray folder;
    QByteArray printed;
    QString said;

private:
    static QByteArray ReadAt(const QByteArray& path) {
        QFile f(QFile::decodeName(path));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.remove();
        return bytes;
    }
};

TEST_F(ConvertByteNamesTest, ConvertsBetweenNamesInWindows1251) {
    Put(kInput, kKoi);
    ASSERT_EQ(Run({"--from", "koi", "--to", "win", folder + kInput, folder + kOutput}), 0)
        << said.toStdString();
    EXPECT_EQ(Read(kOutput), kWin);
    EXPECT_EQ(Entries(), QList<QByteArray>({kInput, kOutput}));
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// Onto itself: the file is replaced whole under its own bytes, no second file appears.
TEST_F(ConvertByteNamesTest, ConvertsAFileOntoItself) {
    Put(kInput, kKoi);
    ASSERT_EQ(Run({"--from", "koi", "--to", "win", folder + kInput, folder + kInput}), 0)
        << said.toStdString();
    EXPECT_EQ(Read(kInput), kWin);
    EXPECT_EQ(Entries(), QList<QByteArray>{kInput});
}

TEST_F(ConvertByteNamesTest, MessagesNameTheFileReadably) {
    EXPECT_EQ(Run({"--from", "koi", "--to", "win", folder + kInput, folder + kOutput}), 1);
    const QString shown = QFile::decodeName(folder) + QString::fromUtf16(u"вход.txt");
    EXPECT_EQ(said, "quorvane-convert: не удалось открыть файл «" + shown +
                        "»: нет такого файла или папки\n");
    EXPECT_TRUE(Entries().isEmpty());
}

// --detect names each file as the bytes it is, so a script can open it.
TEST_F(ConvertByteNamesTest, DetectPrintsTheNameAsItsBytes) {
    Put(kInput, "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?\r\n");
    ASSERT_EQ(Run({"--detect", folder + kInput}), 0) << said.toStdString();
    EXPECT_TRUE(printed.startsWith(folder + kInput + "\twin\t")) << printed.toHex().constData();
}

} // namespace
