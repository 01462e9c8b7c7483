/*
 * Tests that the program's Russian setup switches Qt's own translations and the default locale to
 * Russian for as long as a RussianLanguage object lives, and restores both when it goes. It also
 * checks that RussianFileSize picks the Russian plural form and unit for a byte count, and that
 * the file-open dialog shows Russian sizes, dates, type names and buttons. The dialog test queues
 * a zero-delay timer before the blocking OpenFile call. That callback then runs inside the
 * dialog's event loop, reads the tree view's model and rejects the dialog.
 */
#include "support/private_home.h"

#include "view/dialogs.h"
#include "view/file_listing.h"
#include "view/russian_language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// The program sets Russian at start-up: Qt's own words and the default locale; gone, it puts
// back what was.
TEST(RussianLanguage, QtSpeaksRussianWhileTheProgramRuns) {
    // A default-constructed QLocale captures the current default, so it can be compared once the
    // inner scope has ended.
    const QLocale before;
    {
        // The inner block bounds the object's lifetime; its destruction at the closing brace is
        // what the last two checks rely on.
        const RussianLanguage russian;
        EXPECT_TRUE(russian.Translated()) << "qtbase_ru.qm (qt6-translations-l10n) is missing";
        EXPECT_EQ(QLocale().language(), QLocale::Russian);
        EXPECT_EQ(QLocale().territory(), QLocale::Russia);
        // Lookups under the QDialogButtonBox context are expected to come back untranslated, while
        // the QFileDialog context below is translated.
        EXPECT_EQ(QDialogButtonBox::tr("Cancel"), "Cancel") << "no context of its own";
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), "Назад");
    }
    EXPECT_EQ(QLocale(), before);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), "Back");
}

TEST(RussianFileListing, SizesInRussianWords) {
    const QChar nbsp(0x00A0); // the Russian thousands separator
    // Counts ending in 2 to 4, such as 3, 22 and 1023, take one word form; 0, 1, 5, 12, 111 and
    // 1000 take the other. Up to 1023 the size stays in bytes; 5000 is 5000/1024 = 4.88, shown
    // with one decimal and a comma.
    const struct {
        qint64 bytes;
        QString shown;
    } cases[] = {
        {0, "0 байт"},
        {1, "1 байт"},
        {3, "3 байта"},
        {5, "5 байт"},
        {12, "12 байт"},
        {22, "22 байта"},
        {111, "111 байт"},
        {1000, QString("1") + nbsp + "000 байт"},
        {1023, QString("1") + nbsp + "023 байта"},
        {5000, "4,9 кБ"},
        {3 * 1024 * 1024, "3,0 МБ"},
    };
    // Streaming the byte count names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(RussianFileSize(c.bytes), c.shown) << c.bytes;
}

// The open dialog as the user sees it under a system that speaks English: Russian buttons,
// sizes, dates and "Папка".
TEST(RussianFileListing, TheOpenDialogListsInRussian) {
    // Kept alive for the whole test, so the dialog that OpenFile builds is created in Russian.
    const RussianLanguage russian;
    PrivateHome home;
    // The listed folder holds exactly one subfolder and one three-byte file.
    QDir(home.path()).mkpath("folder");
    QFile three(home.filePath("three.txt"));
    ASSERT_TRUE(three.open(QIODevice::WriteOnly));
    three.write("abc");
    three.flush(); // the time is set after the writing, or the writing sets it anew
    // A fixed time lets the date column be compared as an exact string.
    const QDateTime modified(QDate(2024, 1, 5), QTime(10, 30));
    ASSERT_TRUE(three.setFileTime(modified, QFileDevice::FileModificationTime));
    three.close();

    QStringList threeRow, folderRow, buttons;
    // The callback runs once OpenFile's modal loop starts processing events. It fills the three
    // lists captured by reference, which are checked after OpenFile returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Found by object name among the dialog's children; its model supplies the rows compared
        // below.
        auto* view = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* listing = view->model();
        // Scans the rows under the view's root index for the one whose first column equals name,
        // and returns its first four cells. The list is empty while that row is not listed yet.
        auto row = [&](const QString& name) {
            QStringList cells;
            const QModelIndex parent = view->rootIndex();
            for (int r = 0; r < listing->rowCount(parent); ++r) {
                if (listing->index(r, 0, parent).data().toString() != name) continue;
                for (int c = 0; c < 4; ++c) cells << listing->index(r, c, parent).data().toString();
            }
            return cells;
        };
        // The model fills in the folder listing asynchronously, so events are processed for up to
        // 5000 ms until both rows appear.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !row("three.txt").isEmpty() && !row("folder").isEmpty(); }, 5000));
        threeRow = row("three.txt");
        folderRow = row("folder");
        for (auto* b : dialog->findChildren<QAbstractButton*>())
            if (!b->text().isEmpty()) buttons << b->text();
        // Rejecting ends the modal loop, which makes OpenFile return false.
        dialog->reject();
    });
    QtDialogs dialogs;
    EXPECT_FALSE(dialogs.OpenFile(nullptr, {"Открыть", home.path(), {}, {"Все файлы (*)"}, 1}));
    ASSERT_EQ(threeRow.size(), 4);
    EXPECT_EQ(threeRow[1], "3 байта");
    EXPECT_EQ(threeRow[3], "05.01.2024 10:30");
    ASSERT_EQ(folderRow.size(), 4);
    // A folder's size cell is empty; its type cell carries the Russian word for folder.
    EXPECT_EQ(folderRow[1], "");
    EXPECT_EQ(folderRow[2], "Папка");
    // Button texts keep the '&' mnemonic marker.
    EXPECT_TRUE(buttons.contains("&Открыть")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Отмена")) << buttons.join(", ").toStdString();
}

} // namespace
