// Files dropped on the window: the drop record, and drops delivered to the real window.
#include "open_window.h"

#include "document/document_session.h"
#include "view/dragfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace {

const QByteArray kPrivetKoi("\xF0\xD2\xC9\xD7\xC5\xD4", 6); // Привет in KOI-8R
const QString kPrivet = QString::fromUtf16(u"Привет");

// Wraps the addresses in fresh mime data, owned by the caller, the way a file drag carries them.
std::unique_ptr<QMimeData> Addresses(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

class DropTest : public OpenWindowTest {
protected:
    // Writes the bytes to a file of that name in the private home and gives its path; a failed
    // open is recorded as a test failure.
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Drags `urls` over `target` and drops them at `at` (in its coordinates); whether the
    // drop was taken.
    bool Drop(QWidget* target, const QList<QUrl>& urls, QPoint at) {
        // The data lives until the function returns, so both events point at it for as long as
        // they are delivered.
        const std::unique_ptr<QMimeData> data = Addresses(urls);
        // The enter event goes first, in the order a real drag delivers them.
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Runs any work the drop posted to the event loop before the caller looks at the text.
        QApplication::processEvents();
        // The drop event's accepted state after delivery is the result.
        return drop.isAccepted();
    }
    bool DropOnText(const QList<QUrl>& urls) {
        // Aims at the centre of the viewport, the part of the editor that receives mouse and drag
        // events.
        return Drop(edit->viewport(), urls, edit->viewport()->rect().center());
    }
};

TEST(DropInfoTest, TheRecordOfADrop) {
    // A 200 by 100 area has its last inside point at (199, 99); (200, 10) and (10, -1) fall just
    // outside, and the point is kept as given either way.
    const QRect area(0, 0, 200, 100);
    const struct {
        QList<QUrl> urls;
        QPoint at;
        int count;
        bool inArea;
        QStringList files;
    } cases[] = {
        {{QUrl::fromLocalFile("/t/a b.txt")}, {10, 10}, 1, true, {"/t/a b.txt"}},
        {{QUrl::fromLocalFile("/t/a.txt"), QUrl::fromLocalFile("/t/b.txt")},
         {199, 99},
         2,
         true,
         {"/t/a.txt", "/t/b.txt"}},
        {{QUrl("https://example.org/a.txt")}, {0, 0}, 1, true, {"https://example.org/a.txt"}},
        {{QUrl::fromLocalFile("/t/a.txt")}, {200, 10}, 1, false, {"/t/a.txt"}},
        {{QUrl::fromLocalFile("/t/a.txt")}, {10, -1}, 1, false, {"/t/a.txt"}},
        {{}, {10, 10}, 0, true, {}},
    };
    // A web address is listed whole and a local file by its path; an empty list gives no files and
    // a count of 0.
    for (const auto& c : cases) {
        const std::unique_ptr<TDragDropInfo> info = CreateDropInfo(*Addresses(c.urls), c.at, area);
        EXPECT_EQ(info->FileCount, c.count);
        EXPECT_EQ(info->InClientArea, c.inArea) << c.at.x() << ',' << c.at.y();
        EXPECT_EQ(info->DropPoint, c.at);
        EXPECT_EQ(info->Files, c.files);
    }
    // Plain text that reads like a path is not a list of files.
    QMimeData text;
    text.setText("/t/a.txt");
    EXPECT_EQ(CreateDropInfo(text, {1, 1}, area)->FileCount, 0) << "text is no list of files";
}

TEST_F(DropTest, OneFileWithABlankInItsNameLoadsInTheCodePageInUse) {
    const QString file = Put("a b.txt", kPrivetKoi);
    // KOI is chosen before the drop, so the file's bytes are read in that code page and the choice
    // stays checked.
    window->CodeButton(rcKoi)->click();
    ASSERT_TRUE(DropOnText({QUrl::fromLocalFile(file)}));
    EXPECT_EQ(edit->Text(), kPrivet);
    EXPECT_EQ(window->Doc().CurrentFile, file);
    EXPECT_EQ(window->Doc().CurrentCode, rcKoi);
    EXPECT_TRUE(window->sbKoi->isChecked());
    EXPECT_EQ(window->windowTitle(), "Файл " + file);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DropTest, AnEditedTextIsAskedAboutFirst) {
    const QString file = Put("a.txt", kPrivetKoi);
    // Cancel keeps the edited text and loads no file; No drops the edits and loads the file.
    const struct {
        MsgButton answer;
        bool loads;
    } cases[] = {{mbCancel, false}, {mbNo, true}};
    for (const auto& c : cases) {
        // Each round starts again from an edited, modified text with one prepared answer.
        SetText("правка");
        edit->SetModified(true);
        dialogs.answers = {c.answer};
        dialogs.shown.clear();
        DropOnText({QUrl::fromLocalFile(file)});
        // Exactly one question is asked, the save prompt, whatever the answer.
        EXPECT_EQ(dialogs.Texts(), QStringList{"Текст был изменен. Сохранить изменения ?"});
        EXPECT_EQ(window->Doc().CurrentFile.isEmpty(), !c.loads) << c.answer;
        EXPECT_EQ(edit->Text() == "правка", !c.loads) << c.answer;
    }
}

// None of these four drops inserts or loads anything, marks the text modified or shows a message.
TEST_F(DropTest, OtherDropsDoNothing) {
    SetText("как было");
    const QString a = Put("a.txt", "a"), b = Put("b.txt", "b");
    ASSERT_TRUE(QDir(home.path()).mkdir("folder"));
    const struct {
        const char* what;
        QList<QUrl> urls;
    } cases[] = {
        {"two files", {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}},
        {"a folder", {QUrl::fromLocalFile(home.filePath("folder"))}},
        {"a file that is not there", {QUrl::fromLocalFile(home.filePath("missing.txt"))}},
        {"an address", {QUrl("https://example.org/a.txt")}},
    };
    for (const auto& c : cases) {
        DropOnText(c.urls);
        EXPECT_EQ(edit->Text(), "как было") << c.what << ": nothing inserted, nothing loaded";
        EXPECT_TRUE(window->Doc().CurrentFile.isEmpty()) << c.what;
        EXPECT_FALSE(edit->Modified()) << c.what;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DropTest, ADropOutsideTheTextDoesNothing) {
    SetText("как было");
    const QString file = Put("a.txt", "a");
    // On the toolbar, and on the window's own edge.
    for (QPoint at : {window->sbDos->geometry().center(), QPoint(0, window->height() - 1)}) {
        // Delivered to the window itself, not to the editor's viewport.
        Drop(window.get(), {QUrl::fromLocalFile(file)}, at);
        EXPECT_EQ(edit->Text(), "как было");
        EXPECT_TRUE(window->Doc().CurrentFile.isEmpty());
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DropTest, AClosedWindowTakesNoDrop) {
    const QString file = Put("a.txt", "a");
    SetText("как было");
    // close must succeed; afterwards the editor refuses the drop and the text stays.
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(DropOnText({QUrl::fromLocalFile(file)}));
    EXPECT_EQ(edit->Text(), "как было");
}

TEST_F(DropTest, TextDraggedAboutIsStillInsertedAsText) {
    SetText("");
    // Text-only mime data goes through the editor's own text drop, without the event processing
    // Drop adds.
    QMimeData data;
    data.setText("перенесено");
    const QPoint at = edit->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &drop);
    EXPECT_EQ(edit->Text(), "перенесено");
}

} // namespace
