// The window with a file whose name is not UTF-8 (a Windows-1251 name from an old archive):
// opened from the command line, the dialogs, the recent list and a drop, saved back under the
// same bytes, and shown readably.
#include "fake_dialogs.h"
#include "support/private_home.h"

#include "document/document_session.h"
#include "platform/file_by_name.h"
#include "platform/file_name.h"
#include "richedit/trichedit.h"
#include "view/dialogs.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

const QByteArray kPrivet1251 = "\xcf\xf0\xe8\xe2\xe5\xf2.txt"; // Привет.txt
const QString kPrivetShown = QString::fromUtf16(u"Привет.txt");

class ByteNameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        folder = QFile::encodeName(home.path());
        file = Make(kPrivet1251, "abc");
    }
    void TearDown() override {
        if (window) window->RichEdit1->SetModified(false);
        window.reset();
    }

    // A file made under its raw bytes in the private folder; its name.
    QString Make(const QByteArray& name, const QByteArray& bytes) {
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
        return NameFromBytes(path);
    }
    QByteArray Bytes(const QByteArray& name) const {
        QFile f;
        if (!OpenByName(f, NameFromBytes(folder + '/' + name), QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }
    // The text files in the folder, by their bytes.
    QList<QByteArray> TextFiles() const {
        QList<QByteArray> names;
        for (const QString& entry : EntriesOf(home.path()))
            if (entry.endsWith(".txt")) names << NameBytes(entry);
        std::sort(names.begin(), names.end());
        return names;
    }
    TfmView& Start(const QStringList& arguments = {}) {
        window = std::make_unique<TfmView>(dialogs, arguments);
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->EventsOn; }, 5000));
        QApplication::processEvents();
        return *window;
    }
    QString Text() const { return window->RichEdit1->Text(); }
    QString Shown(const QString& name) const { return home.path() + '/' + name; }

    PrivateHome home;
    FakeDialogs dialogs;
    std::unique_ptr<TfmView> window;
    QByteArray folder;
    QString file;
};

// The command line as the program receives it: bytes.
TEST_F(ByteNameWindowTest, OpensFromTheCommandLineAndShowsTheNameReadably) {
    const QByteArray path = folder + '/' + kPrivet1251;
    const char* argv[] = {"quorvane", path.constData()};
    TfmView& w = Start(ArgumentsFromBytes(2, argv));
    EXPECT_EQ(NameBytes(w.Doc().CurrentFile), path);
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join('\n').toStdString();
    EXPECT_EQ(w.windowTitle(), "Файл " + Shown(kPrivetShown));
    EXPECT_EQ(w.windowIconText(), Shown(kPrivetShown) + " - Quorvane");
}

// A bare name is looked for in the current directory, which is itself a name of bytes.
TEST_F(ByteNameWindowTest, ABareNameIsFoundInAFolderNamedInWindows1251) {
    const QByteArray sub = folder + "/\xe0\xf0\xf5\xe8\xe2"; // архив
    ASSERT_EQ(::mkdir(sub.constData(), 0700), 0);
    const QString inside = Make(QByteArray("\xe0\xf0\xf5\xe8\xe2/") + kPrivet1251, "inside");
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(sub.constData()), 0);
    Start({NameFromBytes(kPrivet1251)});
    EXPECT_EQ(::chdir(before), 0);
    EXPECT_EQ(window->Doc().CurrentFile, inside);
    EXPECT_EQ(Text(), "inside");
    EXPECT_EQ(window->windowTitle(), "Файл " + Shown(QString::fromUtf16(u"архив/Привет.txt")));
}

TEST_F(ByteNameWindowTest, AMissingFileIsNamedReadably) {
    Start({NameFromBytes(folder + "/\xed\xe5\xf2.txt")}); // нет.txt
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Не найден файл: " + Shown(QString::fromUtf16(u"нет.txt"))});
}

// Ctrl+S writes the file under the same bytes: the old file is replaced, no second one appears.
TEST_F(ByteNameWindowTest, SavedBackUnderTheSameBytes) {
    struct stat before;
    ASSERT_EQ(::stat(NameBytes(file).constData(), &before), 0);
    Start({file});
    window->RichEdit1->SetSelStart(0);
    window->RichEdit1->SetSelText("x");
    window->N19Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join('\n').toStdString();
    EXPECT_FALSE(window->RichEdit1->Modified());
    EXPECT_EQ(Bytes(kPrivet1251), "xabc");
    EXPECT_EQ(TextFiles(), QList<QByteArray>{kPrivet1251});
    struct stat after;
    ASSERT_EQ(::stat(NameBytes(file).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole, not written over";
    EXPECT_EQ(window->windowTitle(), "Файл " + Shown(kPrivetShown));
}

// The open and save dialogs hand the window names of bytes.
TEST_F(ByteNameWindowTest, ChosenThroughTheFileDialogs) {
    TfmView& w = Start();
    dialogs.files.push_back(FileChoice{file, 1});
    w.sbOpenClick();
    EXPECT_EQ(w.Doc().CurrentFile, file);
    EXPECT_EQ(Text(), "abc");

    // Saved as a new name in 1251: "новый" gets ".txt" as any name without one.
    const QByteArray fresh = "\xed\xee\xe2\xfb\xe9";
    dialogs.files.push_back(FileChoice{NameFromBytes(folder + '/' + fresh), 2});
    ASSERT_TRUE(w.SaveTxt());
    EXPECT_EQ(Bytes(fresh + ".txt"), "abc");
    EXPECT_EQ(w.windowTitle(), "Файл " + Shown(QString::fromUtf16(u"новый.txt")));

    // Saved over the first one: the question names it readably.
    w.RichEdit1->SetSelStart(0);
    w.RichEdit1->SetSelText("y");
    dialogs.files.push_back(FileChoice{file, 2});
    dialogs.answers.push_back(mbYes);
    ASSERT_TRUE(w.SaveTxt());
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Файл " + Shown(kPrivetShown) + " - уже существует. Переписать его ?"});
    EXPECT_EQ(Bytes(kPrivet1251), "yabc");
    EXPECT_EQ(TextFiles(), QList<QByteArray>({kPrivet1251, fresh + ".txt"}));
}

// The recent list shows the name readably, keeps its bytes across a restart and opens it.
TEST_F(ByteNameWindowTest, KeptInTheRecentListAcrossARestart) {
    const QString other = Make("other.txt", "other");
    TfmView& w = Start({file});
    dialogs.files.push_back(FileChoice{other, 1});
    w.sbOpenClick(); // records the first file
    EXPECT_EQ(w.FileItems[0]->text(), Shown(kPrivetShown));
    window->close();
    window.reset();

    TfmView& again = Start();
    QAction* item = again.FileItems[1]; // the other file was recorded last, on closing
    ASSERT_TRUE(item->isVisible());
    EXPECT_EQ(item->text(), Shown(kPrivetShown));
    item->trigger();
    EXPECT_EQ(NameBytes(again.Doc().CurrentFile), folder + '/' + kPrivet1251);
    EXPECT_EQ(Text(), "abc");
}

// A file manager names the file by its bytes, percent-escaped (RFC 8089).
TEST_F(ByteNameWindowTest, DroppedOnTheWindow) {
    TfmView& w = Start();
    QMimeData data;
    data.setData("text/uri-list",
                 "file://" + (folder + '/' + kPrivet1251).toPercentEncoding("/") + "\r\n");
    QWidget* area = w.RichEdit1->viewport();
    const QPoint at = area->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    QApplication::processEvents();
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(w.Doc().CurrentFile, file);
    EXPECT_EQ(Text(), "abc");
}

} // namespace

namespace {

// The real file dialog lists a file named in Windows-1251 readably; chosen in the list, or typed
// as it is shown, it comes back as its bytes.
class ByteNameFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        const QByteArray path = QFile::encodeName(home.path()) + "/" + kPrivet1251;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        file = NameFromBytes(path);
        QFile plain(home.filePath("plain.txt"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    // Runs a dialog; `act` is done with it once the file is listed, and must close it.
    std::optional<FileChoice> Run(bool open, const QString& fileName,
                                  const std::function<void(QFileDialog&, QTreeView&, int)>& act) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* view = dialog->findChild<QTreeView*>("treeView");
            ASSERT_NE(view, nullptr);
            int row = -1;
            QStringList listed;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const QModelIndex parent = view->rootIndex();
                    listed.clear();
                    for (int r = 0; r < view->model()->rowCount(parent); ++r)
                        listed << view->model()->index(r, 0, parent).data().toString();
                    row = int(listed.indexOf(kPrivetShown));
                    return row >= 0 && listed.contains("plain.txt");
                },
                5000))
                << listed.join(", ").toStdString();
            if (row < 0) return dialog->reject();
            act(*dialog, *view, row);
        });
        QtDialogs dialogs;
        const FileDialogRequest request{"Диалог", home.path(), fileName, {"Все файлы (*)"}, 1};
        return open ? dialogs.OpenFile(nullptr, request) : dialogs.SaveFile(nullptr, request);
    }

    PrivateHome home;
    QString file;
};

TEST_F(ByteNameFileDialogTest, ChosenInTheList) {
    QString typed, size;
    const auto choice = Run(true, {}, [&](QFileDialog& dialog, QTreeView& view, int row) {
        const QModelIndex name = view.model()->index(row, 0, view.rootIndex());
        size = view.model()->index(row, 1, view.rootIndex()).data().toString();
        view.selectionModel()->select(name, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
        typed = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(typed, kPrivetShown);
    EXPECT_EQ(size, "0 байт");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->fileName, file);
}

TEST_F(ByteNameFileDialogTest, TypedAsItIsShown) {
    const auto choice = Run(true, {}, [&](QFileDialog& dialog, QTreeView&, int) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(kPrivetShown);
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->fileName, file);
}

// "Сохранить как" offers the current name readably and gives its bytes back.
TEST_F(ByteNameFileDialogTest, TheSaveDialogOffersTheCurrentName) {
    QString offered;
    const auto choice = Run(false, file, [&](QFileDialog& dialog, QTreeView&, int) {
        offered = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(offered, kPrivetShown);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->fileName, file);
}

// Ordinary names go as before: an existing one is chosen, a missing one is refused.
TEST_F(ByteNameFileDialogTest, OrdinaryNamesAsBefore) {
    const auto plain = Run(true, {}, [&](QFileDialog& dialog, QTreeView&, int) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("plain.txt");
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->fileName, home.filePath("plain.txt"));

    QString warning;
    const auto missing = Run(true, {}, [&](QFileDialog& dialog, QTreeView&, int) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("missing.txt");
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        static_cast<QDialog&>(dialog).accept(); // refused: the dialog stays
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_FALSE(missing);
    EXPECT_TRUE(warning.contains("missing.txt")) << warning.toStdString();
}

} // namespace
