/*
 * Exercises the window-centring arithmetic, the file-name helpers, the private temporary folder
 * with its claimed unique names, the command-line file lookup and the message box the Qt dialogs
 * build. Each test stands alone. The temporary-folder test points XDG_RUNTIME_DIR at a throwaway
 * folder and restores the old value at its end. The message-box test inspects the box from a
 * zero-delay timer, which only runs once Message has entered the box's modal event loop.
 */
#include "codepage/sysbib.h"
#include "view/command_line.h"
#include "view/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

TEST(Sysbib, CentringRoundsHalvesToEven) {
    // The second rectangle is the area and the first the window: 601-200 = 401, whose half 200.5
    // rounds to the even 200, so x = 10+200 = 210; 301-100 = 201 halves to 100, so y = 20+100 =
    // 120.
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 200, 100), QRect(10, 20, 601, 301)), QPoint(210, 120));
    // Each case is a difference and its expected half. Exact halves go to the even neighbour (2.5
    // to 2, 3.5 to 4, 0.5 to 0, 1.5 to 2), and the same holds below zero.
    const struct {
        int d, half;
    } cases[] = {{5, 2}, {7, 4}, {-5, -2}, {-7, -4}, {0, 0}, {4, 2}, {1, 0}, {3, 2}};
    for (auto c : cases) EXPECT_EQ(HalfRounded(c.d), c.half) << c.d;
    // A window larger than the area is not clamped: 100-500 = -400 gives an offset of -200 on both
    // axes.
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 500, 500), QRect(0, 0, 100, 100)), QPoint(-200, -200));
}

TEST(Sysbib, FileNames) {
    EXPECT_TRUE(IsBareFileName("readme.txt"));
    // An empty string counts as a bare name, since it holds no separator.
    EXPECT_TRUE(IsBareFileName(""));
    EXPECT_FALSE(IsBareFileName("docs/readme.txt"));
    // Dot and dot-dot parts are collapsed without touching the disk; a relative name is made
    // absolute against the current directory.
    EXPECT_EQ(LongFileName("/a/./b/../c.txt"), "/a/c.txt");
    EXPECT_EQ(LongFileName("sub/a.txt"), QDir::currentPath() + "/sub/a.txt");
}

TEST(Sysbib, UniqueNamesAreClaimedAndTheFolderIsPrivate) {
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString dir = TempDirectory();
    ASSERT_EQ(dir, runtime.path() + "/quorvane/");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    // Only the permission bits are compared, and only the owner may read, write or enter the
    // folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(UniqueFileName(dir, "~tv", "tmp"), dir + "~tv1.tmp");
    // UniqueFileName creates the file it returns, so a second call finds number 1 taken and moves
    // on to 2.
    EXPECT_EQ(UniqueFileName(dir, "~tv", "tmp"), dir + "~tv2.tmp") << "the first is taken now";
    QFile::remove(dir + "~tv1.tmp");
    // Numbering starts again from the lowest free number, so removing the first file frees 1 for
    // the next call.
    EXPECT_EQ(UniqueFileName(dir, "~tv", "tmp"), dir + "~tv1.tmp");

    // After the wildcard delete the folder must be empty, so nothing else was left in it.
    DeleteFilesByMask(dir, "~tv*.tmp");
    EXPECT_TRUE(QDir(dir).isEmpty());

    // A link where the private folder should be is not used.
    QDir(runtime.path()).rmdir("quorvane");
    QDir(runtime.path()).mkdir("elsewhere");
    QFile::link(runtime.path() + "/elsewhere", runtime.path() + "/quorvane");
    // With a symbolic link standing at the folder's path, TempDirectory returns some other path
    // instead of following the link.
    EXPECT_NE(TempDirectory(), runtime.path() + "/quorvane/");
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(CommandLine, FileNames) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("bin");
    QFile f(dir.filePath("bin/tool.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The search path's first entry does not exist, so finding the file proves the lookup goes on
    // to later entries.
    const QString path = "/nonexistent:" + dir.filePath("bin");
    EXPECT_EQ(FileFromCommandLine({}, dir.path(), path), "");
    EXPECT_EQ(FileFromCommandLine({"tool.txt"}, dir.path(), path), dir.filePath("bin/tool.txt"));
    // A bare name found in no path entry yields an empty result.
    EXPECT_EQ(FileFromCommandLine({"missing.txt"}, dir.path(), path), "");
    // Arguments split at a blank are joined with one space and the surrounding quotes stripped;
    // the relative result is resolved against the given directory and need not exist.
    EXPECT_EQ(FileFromCommandLine({"\"sub/a", "b.txt\""}, dir.path(), path),
              dir.filePath("sub/a b.txt"));
    // An absolute name is returned as given, even when no such file exists; only bare names are
    // searched for.
    EXPECT_EQ(FileFromCommandLine({"/abs/x.txt"}, dir.path(), path), "/abs/x.txt");
}

TEST(MessageBoxes, ButtonsInOrderWithDefaultAndEscape) {
    QtDialogs dialogs;
    QStringList captions;
    QString title;
    // Message runs a modal loop, so this zero-delay timer fires while the box is up and active.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        // Captions are ordered by each button's on-screen x position, so the check covers the
        // order the user sees rather than the order of buttons(). The comparator finds buttons by
        // caption, so the captions must be distinct.
        std::sort(captions.begin(), captions.end(), [box](const QString& x, const QString& y) {
            QAbstractButton *bx = nullptr, *by = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == x) bx = b;
                if (b->text() == y) by = b;
            }
            return bx->mapToGlobal(QPoint()).x() < by->mapToGlobal(QPoint()).x();
        });
        EXPECT_EQ(box->defaultButton()->text(), "&Да");
        EXPECT_EQ(box->escapeButton()->text(), "Отказ");
        // Pressing the escape button is what makes Message return mbCancel below.
        box->escapeButton()->click();
    });
    const MsgButton answer =
        dialogs.Message(nullptr, "?", MsgKind::Confirmation, mbYes | mbNo | mbCancel | mbSaveAs);
    EXPECT_EQ(answer, mbCancel);
    EXPECT_EQ(title, "Подтверждение");
    EXPECT_EQ(captions, QStringList({"&Да", "&Нет", "Отказ", "&Сохранить как"}));
}

} // namespace
