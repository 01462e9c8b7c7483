/*
 * Runs the desktop side of file associations against the real freedesktop tools, inside a private
 * home. Taking an extension through FileAssociations and then calling DesktopIntegration::Follow
 * must make xdg-mime report our entry as the default, record the previous default, and write an
 * application entry that passes validation. Giving the extension back must restore that default
 * and leave every other byte of mimeapps.list as it was. Other tests cover the MIME package made
 * for a new extension, the context-menu files that follow the store, the quoting of the program
 * path for Exec, and the mimeapps.list edits done by PutDefault, RemoveDefault and DefaultsOf.
 */
#include "classes_store.h"
#include "support/private_home.h"

#include "settings/desktop_files.h"
#include "settings/desktop_integration.h"
#include "settings/file_associations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace {

// Returns the placeholder "<missing>" rather than an empty array when the file cannot be opened,
// so an absent file never equals an expected empty content.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates missing parent folders first. A failed open ends only this helper, because ASSERT
// returns from the void function, so the caller carries on with no file written.
void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Result of RunTool. exitCode stays -1 and output stays empty when the tool cannot start or does
// not finish.
struct ToolRun {
    int exitCode = -1;
    QString output; // standard output and error, trimmed
};

ToolRun RunTool(const QString& tool, const QStringList& arguments) {
    QProcess p;
    // Both channels are merged so that a complaint on either stream lands in output, and an empty
    // output means the tool said nothing at all.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    // Waits up to 60 seconds. On a timeout or a failed start the default ToolRun is returned.
    if (!p.waitForFinished(60000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll()).trimmed()};
}

// The desktop of a private home with nothing of a desktop session about it, so that xdg-mime
// reads and writes the freedesktop files themselves.
class DesktopTest : public ::testing::Test {
protected:
    // Unsets every variable that tells xdg-mime which desktop is running, keeping the values that
    // were set for TearDown. The test is then skipped if any of the three tools is absent.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        for (const char* var :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"}) {
            // Only variables that were set are saved, so TearDown restores exactly those and
            // leaves the rest unset.
            if (qEnvironmentVariableIsSet(var)) saved_[var] = qgetenv(var);
            qunsetenv(var);
        }
        for (const char* tool : {"xdg-mime", "desktop-file-validate", "update-mime-database"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    void TearDown() override {
        for (const auto& [var, value] : saved_) qputenv(var.c_str(), value);
    }
    // Data and Config build the paths the code under test is expected to use for XDG data and
    // config, as the path checks below assume.
    QString Data(const QString& name) const { return home.filePath("data/" + name); }
    QString Config(const QString& name) const { return home.filePath("config/" + name); }
    QString DefaultFor(const QString& mimeType) {
        return RunTool("xdg-mime", {"query", "default", mimeType}).output;
    }
    // Each store change is followed by Follow; without that step the freedesktop files would not
    // reflect what the store now holds.
    void Take(const QString& ext) {
        associations.Take(ext);
        Follow();
    }
    void GiveBack(const QString& ext) {
        associations.DeleteAssociation(ext);
        Follow();
    }
    // Any string returned by Follow counts as a failure, so the expected result is an empty list.
    void Follow() { EXPECT_EQ(desktop.Follow(), QStringList()); }

    PrivateHome home;
    // The program file must exist for xdg-mime to count its desktop entry.
    FileAssociations associations{QCoreApplication::applicationFilePath()};
    // Holds a reference to associations, which is declared before it and therefore constructed
    // first.
    DesktopIntegration desktop{associations};

private:
    // Environment values present before SetUp, keyed by variable name.
    std::map<std::string, QByteArray> saved_;
};

// A rival application entry that claims text/plain, used as the previous default.
const QByteArray kOtherEntry = "[Desktop Entry]\nType=Application\nName=Other editor\n"
                               "Exec=/bin/cat %f\nMimeType=text/plain;\n";

TEST_F(DesktopTest, TakingTxtAndGivingItBackToThePreviousDefault) {
    Put(Data("applications/otheredit.desktop"), kOtherEntry);
    // A comment line and an unrelated image/png default are included; after the give-back the file
    // must equal this text byte for byte.
    const QByteArray mimeapps = "# the user's own notes\n[Added Associations]\n"
                                "text/plain=otheredit.desktop;\n\n[Default Applications]\n"
                                "image/png=viewer.desktop;\ntext/plain=otheredit.desktop\n";
    Put(Config("mimeapps.list"), mimeapps);
    ASSERT_EQ(DefaultFor("text/plain"), "otheredit.desktop");

    // Context menus are switched off so that only the text/plain association is written here.
    associations.SetContextMenus(false, false);
    PutUserString(types::key, "TXT", ""); // listed, as the dialog keeps its list
    Take("TXT");
    EXPECT_EQ(DefaultFor("text/plain"), "quorvane.desktop");
    EXPECT_EQ(UserString(mime_defaults::key, "text/plain"), "otheredit.desktop")
        << "the previous default is recorded before it is replaced";
    // The application entry must sit under the data folder, pass desktop-file-validate with no
    // output, list only text/plain, and run the program file with %f.
    const QString entry = DesktopIntegration::ApplicationEntryPath();
    EXPECT_EQ(entry, Data("applications/quorvane.desktop"));
    const ToolRun valid = RunTool("desktop-file-validate", {entry});
    EXPECT_EQ(valid.exitCode, 0);
    EXPECT_EQ(valid.output, "") << valid.output.toStdString();
    const QString text = QString::fromUtf8(Read(entry));
    EXPECT_TRUE(text.contains("\nMimeType=text/plain;\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=" + QCoreApplication::applicationFilePath() + " %f\n"));
    EXPECT_TRUE(text.contains("\nComment=")) << "a Russian comment";

    // Giving TXT back puts the rival entry back as the default, removes our entry because it no
    // longer holds a type, and drops the recorded default.
    GiveBack("TXT");
    EXPECT_EQ(DefaultFor("text/plain"), "otheredit.desktop");
    EXPECT_EQ(Read(Config("mimeapps.list")), mimeapps) << "every other line as it was";
    EXPECT_FALSE(QFile::exists(entry)) << "holding no type, the entry goes";
    EXPECT_EQ(UserString(mime_defaults::key, "text/plain"), std::nullopt);
}

TEST_F(DesktopTest, WithoutAnyPreviousDefaultNoneComesBack) {
    const QString before = DefaultFor("text/x-log"); // whatever the system gives
    Take("LOG");
    EXPECT_EQ(DefaultFor("text/x-log"), "quorvane.desktop");
    // With no earlier file, the result is a new group that holds only our line.
    EXPECT_EQ(Read(Config("mimeapps.list")),
              "[Default Applications]\ntext/x-log=quorvane.desktop;\n");
    GiveBack("LOG");
    EXPECT_EQ(DefaultFor("text/x-log"), before);
    // Our line is removed, but the group header created for it stays.
    EXPECT_EQ(Read(Config("mimeapps.list")), "[Default Applications]\n");
}

// LOG maps to an existing type, but QRV has none, so it gets its own text/x-quorvane-qrv type in a
// package under mime/packages.
TEST_F(DesktopTest, ANewExtensionGetsATypeOfItsOwnInAnyLetterCase) {
    Take("QRV");
    const QString package = DesktopIntegration::MimePackagePath("QRV");
    EXPECT_EQ(package, Data("mime/packages/x-quorvane-qrv.xml"));
    ASSERT_TRUE(QFile::exists(package));
    // The same file content under three letter cases must all resolve to the new type, which shows
    // that the extension glob matches in any case.
    for (const QString name : {"upper.QRV", "lower.qrv", "mixed.Qrv"}) {
        Put(home.filePath(name), "some text\n");
        EXPECT_EQ(RunTool("xdg-mime", {"query", "filetype", home.filePath(name)}).output,
                  "text/x-quorvane-qrv")
            << name.toStdString();
    }
    EXPECT_EQ(DefaultFor("text/x-quorvane-qrv"), "quorvane.desktop");
    EXPECT_TRUE(QString::fromUtf8(Read(DesktopIntegration::ApplicationEntryPath()))
                    .contains("\nMimeType=text/x-quorvane-qrv;\n"));

    GiveBack("QRV");
    EXPECT_FALSE(QFile::exists(package));
    // Once the package is gone, the type is no longer reported. The check only compares against
    // that one type and expects no particular fallback.
    EXPECT_NE(RunTool("xdg-mime", {"query", "filetype", home.filePath("upper.QRV")}).output,
              "text/x-quorvane-qrv");
}

TEST_F(DesktopTest, TheMenuEntriesComeAndGoWithTheStore) {
    const QString exe = associations.Exe();
    struct Case {
        bool files, folders;
    };
    // The four combinations end with both kinds off, so switching each kind off again is checked
    // as well.
    for (const Case c :
         {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.files) + std::to_string(c.folders));
        associations.SetContextMenus(c.files, c.folders);
        Follow();
        for (const bool folders : {false, true}) {
            const bool wanted = folders ? c.folders : c.files;
            // MenuEntryPaths lists the KDE service menu first and the file-manager action second,
            // as paths[0] and paths[1] assume. Every path of a kind must exist exactly when that
            // kind is switched on.
            const QStringList paths = DesktopIntegration::MenuEntryPaths(folders);
            for (const QString& path : paths) EXPECT_EQ(QFile::exists(path), wanted);
            if (!wanted) continue;
            const QString kde = QString::fromUtf8(Read(paths[0]));
            const QString action = QString::fromUtf8(Read(paths[1]));
            // Folders are opened without a field code and files with %f. The KDE file lists its
            // types under MimeType and the action file under MimeTypes.
            const QString exec = "\nExec=" + exe + (folders ? "\n" : " %f\n");
            EXPECT_TRUE(kde.contains(exec)) << kde.toStdString();
            EXPECT_TRUE(action.contains(exec)) << action.toStdString();
            EXPECT_TRUE(QFileInfo(paths[0]).isExecutable()) << "KDE runs only executable menus";
            const QString mime = folders ? "inode/directory;" : "all/allfiles;";
            EXPECT_TRUE(kde.contains("\nMimeType=" + mime));
            EXPECT_TRUE(action.contains("\nMimeTypes=" + mime));
            const QString caption = folders ? "Quorvane" : "Загрузить в Quorvane";
            EXPECT_TRUE(kde.contains("\nName=" + caption + "\n"));
            EXPECT_TRUE(action.contains("\nName=" + caption + "\n"));
        }
    }
    // All four combinations have run, and none of them left anything in the applications folder.
    EXPECT_EQ(QDir(Data("applications")).entryList(QDir::Files), QStringList())
        << "menu entries need no application entry";
}

TEST(DesktopFiles, TheProgramPathIsQuotedForExec) {
    // Each case pairs a program path with its expected Exec form. A space or a reserved character
    // forces double quotes, and inside the quotes $, " and backslash get a backslash before all
    // backslashes are doubled again for the desktop file's string escaping. A % is doubled even
    // without quotes. For example, /opt/a$b/q becomes "/opt/a\\$b/q".
    const struct {
        QString exe, exec;
    } cases[] = {
        {"/usr/bin/quorvane", "/usr/bin/quorvane"},
        {"/opt/My Apps/quorvane", "\"/opt/My Apps/quorvane\""},
        {"/opt/a$b/q", "\"/opt/a\\\\$b/q\""},
        {"/opt/x\"y/q", "\"/opt/x\\\\\"y/q\""},
        {"/opt/100%/q", "/opt/100%%/q"},
        {"/opt/back\\slash/q", "\"/opt/back\\\\\\\\slash/q\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(c.exe), c.exec) << c.exe.toStdString();

    // The second half writes a full application entry for each path and needs
    // desktop-file-validate to accept it. It is skipped without the tool, after the pure checks
    // have already run.
    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath("quorvane.desktop");
        Put(path, ApplicationEntry(c.exe, {"text/plain", "text/x-quorvane-qrv"}));
        const ToolRun valid = RunTool("desktop-file-validate", {path});
        EXPECT_EQ(valid.exitCode, 0) << c.exe.toStdString() << ": " << valid.output.toStdString();
    }
}

TEST(DesktopFiles, MimeappsListKeepsEveryLineThatIsNotOurs) {
    const struct {
        const char* what;
        QByteArray before, taken, givenBack;
    } cases[] = {
        {"no file", "", "[Default Applications]\ntext/plain=quorvane.desktop;\n",
         "[Default Applications]\n"},
        {"another group only", "[Added Associations]\na/b=x.desktop;\n",
         "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\n"
         "text/plain=quorvane.desktop;\n",
         "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\n"},
        {"a line of another program", "[Default Applications]\ntext/plain=kate.desktop;\n# end\n",
         "[Default Applications]\ntext/plain=quorvane.desktop;kate.desktop;\n# end\n",
         "[Default Applications]\ntext/plain=kate.desktop;\n# end\n"},
        {"placed after the group's last entry",
         "[Default Applications]\na/b=x.desktop;\n\n[Removed Associations]\nc/d=y.desktop;\n",
         "[Default Applications]\na/b=x.desktop;\ntext/plain=quorvane.desktop;\n\n"
         "[Removed Associations]\nc/d=y.desktop;\n",
         "[Default Applications]\na/b=x.desktop;\n\n[Removed Associations]\nc/d=y.desktop;\n"},
    };
    // For each case, PutDefault puts our entry first for text/plain and does nothing when applied
    // a second time. RemoveDefault then gives back the starting text, apart from an empty group
    // header when the group had to be created.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray taken = PutDefault(c.before, "text/plain", "quorvane.desktop");
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(DefaultsOf(taken, "text/plain").value(0), "quorvane.desktop");
        EXPECT_EQ(PutDefault(taken, "text/plain", "quorvane.desktop"), taken) << "once only";
        EXPECT_EQ(RemoveDefault(taken, "text/plain", "quorvane.desktop"), c.givenBack);
    }
}

} // namespace
