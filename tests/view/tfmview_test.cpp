/*
 * Drives the main editor window end to end: start-up options, loading from the command line,
 * code-page switching, saving and its questions, the recent-files list, closing, and command
 * enabling. Each test gets its own PrivateHome, so settings, the temporary folder and files do not
 * carry over, and a FakeDialogs that records every message and file request and answers from
 * queued lists. Start builds the window and waits until EventsOn turns true, which the tests treat
 * as the end of start-up. Tests that edit a window clear its Modified flag before dropping it, so
 * closing it raises no save question.
 */
#include "fake_dialogs.h"
#include "support/private_home.h"

#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "settings/tregistry.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

// The settings key that start-up reads options from and closing writes placement to; StoreOptions
// writes here and tests read it back.
const QString kOptions = "\\Software\\Brenmoor\\Tamsel\\Options";

// Each test has a home of its own: settings, the private temporary folder, files.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    // Drops the window while home and dialogs still exist, so whatever its destruction writes
    // lands in this test's home.
    void TearDown() override { window.reset(); }

    // The window shown, with the file its command line names loaded once it stands on the
    // screen (the end of start-up switches the change handlers on).
    TfmView& Start(const QStringList& arguments = {}) {
        window = std::make_unique<TfmView>(dialogs, arguments);
        window->show();
        // Fails the test, rather than hanging, if start-up has not finished within 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->EventsOn; }, 5000));
        // Flushes events queued during start-up so the window's state is settled before the test
        // looks at it.
        QApplication::processEvents();
        return *window;
    }
    QString Path(const QString& name) const { return home.filePath(name); }
    // The file is closed, and so complete on disk, when f goes out of scope at return.
    QString Put(const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    QByteArray Bytes(const QString& path) const {
        QFile f(path);
        // The marker makes a missing file compare unequal to any expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void StoreOptions(const std::map<QString, QVariant>& values) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        for (const auto& [name, value] : values) {
            // Strings go in as strings and everything else as integers, so "FStyle" is stored as
            // the text "101".
            if (value.typeId() == QMetaType::QString) reg.WriteString(name, value.toString());
            else reg.WriteInteger(name, value.toInt());
        }
        reg.CloseKey();
    }
    void Open(const QString& path, int filter = 1) {
        // The queued choice carries a filter index, 1 by default, and is what FakeDialogs hands to
        // the window's next file request.
        dialogs.files.push_back(FileChoice{path, filter});
        window->sbOpenClick();
    }
    void Type(const QString& text) { window->RichEdit1->SetSelText(text); }
    QString Text() const { return window->RichEdit1->Text(); }
    int Checked() const {
        // Scans the six code-page buttons in order and returns the first one checked, or -1 if
        // none is.
        for (int code = 0; code < 6; ++code)
            if (window->CodeButton(code)->isChecked()) return code;
        return -1;
    }

    PrivateHome home;
    FakeDialogs dialogs;
    std::unique_ptr<TfmView> window;
};

const QByteArray kPrivetDos("\x8F\xE0\xA8\xA2\xA5\xE2", 6); // Привет in 866
const QString kPrivet = QString::fromUtf16(u"Привет");

// ---- Start-up ----

TEST_F(WindowTest, WithoutStoredOptionsTheDefaultsApply) {
    TfmView& w = Start();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // With no stored options every default applies at once: maximised window, font, colours, code
    // page and title, and no message was shown.
    const TFontAttributes font = w.RichEdit1->Font();
    EXPECT_EQ(font.Name, "Courier New");
    EXPECT_EQ(font.Size, 9);
    EXPECT_EQ(font.Color, 0xC0C0C0u);
    EXPECT_EQ(font.Charset, 204);
    EXPECT_EQ(font.Style, 0);
    EXPECT_EQ(w.RichEdit1->Color(), 0xA00000u);
    EXPECT_EQ(w.Doc().CurrentCode, rcDos);
    EXPECT_TRUE(w.sbDos->isChecked());
    EXPECT_EQ(w.windowTitle(), "Ввод текста");
    EXPECT_EQ(w.windowIconText(), "Quorvane");
    EXPECT_TRUE(w.EventsOn);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowTest, StoredOptionsAreApplied) {
    // The style string "101" comes out as bold plus underline below, its middle flag off. RusCode
    // 2 selects rcKoi, Window 1 asks for the stored placement instead of a maximised window, and
    // AButt 0 hides sbLeft and clears KbdPara.
    StoreOptions({{"Font", "Liberation Mono"},
                  {"Size", 12},
                  {"Charset", 204},
                  {"Color", 0xFFFFFF},
                  {"FColor", 0x000080},
                  {"FStyle", "101"},
                  {"RusCode", 2},
                  {"Wrap", 1},
                  {"Window", 1},
                  {"Top", 40},
                  {"Left", 50},
                  {"Width", 600},
                  {"Height", 300},
                  {"PDos", 1},
                  {"AButt", 0}});
    TfmView& w = Start();
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.geometry().size(), QSize(600, 300));
    EXPECT_EQ(w.RichEdit1->Font().Name, "Liberation Mono");
    EXPECT_EQ(w.RichEdit1->Font().Size, 12);
    EXPECT_EQ(w.RichEdit1->Font().Style, fsBold | fsUnderline);
    EXPECT_EQ(w.RichEdit1->Color(), 0xFFFFFFu);
    EXPECT_EQ(w.Doc().CurrentCode, rcKoi);
    EXPECT_EQ(Checked(), rcKoi);
    EXPECT_TRUE(w.RichEdit1->WordWrap());
    EXPECT_TRUE(w.sbWrap->isChecked());
    EXPECT_TRUE(w.Doc().PDos);
    EXPECT_FALSE(w.KbdPara);
    EXPECT_TRUE(w.sbLeft->isHidden());
}

TEST_F(WindowTest, AMissingValueMakesTheWholeSetDefault) {
    // Each set lacks one value it needs, and in each case every option falls back to its default,
    // not just the missing one.
    const std::vector<std::map<QString, QVariant>> cases = {
        // Size missing although Font was read.
        {{"Font", "Liberation Mono"},
         {"Charset", 204},
         {"Color", 1},
         {"FColor", 2},
         {"FStyle", "1"},
         {"RusCode", 3},
         {"Window", 0}},
        // Windowed without a height.
        {{"Font", "Liberation Mono"},
         {"Size", 12},
         {"Charset", 204},
         {"Color", 1},
         {"FColor", 2},
         {"FStyle", "1"},
         {"RusCode", 3},
         {"Window", 1},
         {"Top", 1},
         {"Left", 1},
         {"Width", 500}},
    };
    for (const auto& values : cases) {
        {
            // The inner block closes this registry object before StoreOptions opens the key again.
            TRegistry reg;
            reg.DeleteKey(kOptions);
        }
        StoreOptions(values);
        TfmView& w = Start();
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w.RichEdit1->Font().Name, "Courier New");
        EXPECT_EQ(w.RichEdit1->Font().Size, 9);
        EXPECT_EQ(w.RichEdit1->Color(), 0xA00000u);
        EXPECT_EQ(w.Doc().CurrentCode, rcDos);
        // Each round builds a fresh window, so the previous one must go before the next Start.
        window.reset();
    }
}

TEST_F(WindowTest, FileNamedOnTheCommandLine) {
    QDir(home.path()).mkpath("My Texts");
    const QString spaced = Put("My Texts/a b.txt", kPrivetDos);
    // The name is split into three arguments at its blanks and is joined back into one path.
    TfmView& w = Start({Path("My"), "Texts/a", "b.txt"}); // a name with blanks needs no quotes
    EXPECT_EQ(w.Doc().CurrentFile, spaced);
    EXPECT_EQ(Text(), kPrivet);
    EXPECT_EQ(w.windowTitle(), "Файл " + spaced);
    // The title names the file; the icon text adds the application name after " - ".
    EXPECT_EQ(w.windowIconText(), spaced + " - Quorvane");
    window.reset();

    // The same path given as a single quoted argument loads as well.
    Start({"\"" + spaced + "\""});
    EXPECT_EQ(Text(), kPrivet) << "quotes removed";
}

TEST_F(WindowTest, BareNameIsSearchedAlongPath) {
    QDir(home.path()).mkpath("bin");
    const QString found = Put("bin/only-here.txt", kPrivetDos);
    // The search path holds an entry that does not exist and an empty entry before the folder that
    // has the file; neither stops the search.
    qputenv("PATH", (home.filePath("nothing") + "::" + home.filePath("bin")).toUtf8());
    Start({"only-here.txt"});
    EXPECT_EQ(window->Doc().CurrentFile, found);
    EXPECT_EQ(Text(), kPrivet);
    window.reset();

    Start({"nowhere-at-all.txt"});
    // A bare name found nowhere gives the not-found message with nothing after the colon, and the
    // window keeps its untitled caption.
    EXPECT_EQ(dialogs.Texts(), QStringList({"Не найден файл: "}));
    EXPECT_EQ(window->windowTitle(), "Ввод текста");
}

// A message raised while loading the file named on the command line stands centred over the
// window, which is on the screen by then, not in the corner where the window was not yet.
TEST_F(WindowTest, LoadMessagesStandOverThePlacedWindow) {
    // Real dialogs are used here, so the box is a true QMessageBox with real geometry.
    QtDialogs real;
    std::unique_ptr<TfmView> w;
    QString text;
    QRect boxAt, windowAt;
    bool windowExposed = false;
    QTimer watch;
    // Polls every 10 ms for a visible modal box, records where it and the window stand and whether
    // the window is exposed, then dismisses it with its first button.
    watch.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        text = box->text();
        boxAt = box->frameGeometry();
        windowAt = w->frameGeometry();
        windowExposed = w->windowHandle() && w->windowHandle()->isExposed();
        box->buttons().first()->click();
    });
    watch.start(10);
    w = std::make_unique<TfmView>(real, QStringList{Path("missing.txt")});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->EventsOn; }, 5000));
    watch.stop();
    EXPECT_EQ(text, "Не найден файл: " + Path("missing.txt"));
    EXPECT_TRUE(windowExposed) << "the window stands on the screen before the message";
    // A one-pixel tolerance covers the halving of odd size differences when the box is centred.
    EXPECT_LE(std::abs(boxAt.center().x() - windowAt.center().x()), 1);
    EXPECT_LE(std::abs(boxAt.center().y() - windowAt.center().y()), 1);
}

// ---- Code pages ----

TEST_F(WindowTest, SwitchingASavedFileReadsItAgain) {
    const QString file = Put("koi.txt", "\xF0\xD2\xC9\xD7\xC5\xD4"); // Привет in KOI-8R
    TfmView& w = Start({file});
    // The file is read first in the default DOS code page, so its text differs.
    EXPECT_NE(Text(), kPrivet);
    w.RichEdit1->SetSelStart(3);
    // Switching a saved, unmodified file rereads it in the new code page; the caret stays at 3 and
    // the text stays unmodified, with no question asked.
    w.Encoding(rcKoi);
    EXPECT_EQ(Text(), kPrivet);
    EXPECT_EQ(w.RichEdit1->SelStart(), 3);
    EXPECT_EQ(Checked(), rcKoi);
    EXPECT_EQ(w.windowTitle(), "Файл " + file);
    EXPECT_FALSE(w.RichEdit1->Modified());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowTest, SwitchingAModifiedFileAsksFirst) {
    const QString file = Put("dos.txt", kPrivetDos);
    TfmView& w = Start({file});
    Type("edit ");
    // Cancel on the save question undoes the switch: the code page stays DOS, its button is
    // checked again and the edit stays.
    dialogs.answers = {mbCancel};
    w.CodeButton(rcKoi)->click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Текст был изменен. Сохранить изменения ?"}));
    EXPECT_EQ(w.Doc().CurrentCode, rcDos);
    EXPECT_EQ(Checked(), rcDos) << "the old button is pressed again";
    EXPECT_TRUE(Text().startsWith("edit "));

    // No discards the edit and rereads the file in the new code page, leaving the file on disk as
    // it was.
    dialogs.answers = {mbNo};
    w.CodeButton(rcKoi)->click();
    EXPECT_EQ(w.Doc().CurrentCode, rcKoi);
    EXPECT_FALSE(Text().startsWith("edit ")) << "read again from the file";
    EXPECT_EQ(Bytes(file), kPrivetDos);
}

TEST_F(WindowTest, TheCodePageInUseDoesNothing) {
    const QString file = Put("dos.txt", kPrivetDos);
    TfmView& w = Start({file});
    Type("x");
    // Choosing the code page already in use neither asks nor rereads, so the typed x stays.
    w.Encoding(rcDos);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(Text().startsWith("x"));
}

TEST_F(WindowTest, UnnamedTextGoesThroughItsTemporaryCopy) {
    TfmView& w = Start();
    // An unnamed text has no file to reread, so switching writes it once to a temporary copy in
    // the private folder and reads that copy in the new code page.
    w.Encoding(rcWin);
    Type(kPrivet + "\n" + QString::fromUtf16(u"ёлка"));
    const QString pasted = Text();
    w.Encoding(rcKoi);
    EXPECT_NE(Text(), pasted);
    // The copy is named by UniqueFileName in the private folder, so in a fresh home it is number
    // 1.
    const QString copy = w.Doc().TempName;
    EXPECT_TRUE(copy.endsWith("/quorvane/~tv1.tmp")) << copy.toStdString();
    w.Encoding(rcDos);
    // Every switch rereads the same unchanged copy, so going round the code pages and back gives
    // the pasted text exactly.
    w.Encoding(rcWin);
    EXPECT_EQ(Text(), pasted) << "trying code pages never degrades the text";
    EXPECT_EQ(w.Doc().TempName, copy);

    // An edit in between is written first, in the code page in use.
    w.RichEdit1->SetSelStart(0);
    Type("A");
    // An edit marks the copy stale, and the next switch rewrites it before reading.
    EXPECT_TRUE(w.Doc().TempStale);
    w.Encoding(rcKoi);
    w.Encoding(rcWin);
    EXPECT_EQ(Text(), "A" + pasted);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowTest, TwoWindowsUseDifferentCopies) {
    FakeDialogs otherDialogs;
    TfmView& first = Start();
    // The second window has dialogs of its own, so its questions do not consume the first window's
    // answers.
    TfmView second(otherDialogs, {});
    second.show();
    Type("one");
    second.RichEdit1->SetSelText("two");
    first.Encoding(rcKoi);
    second.Encoding(rcKoi);
    EXPECT_FALSE(first.Doc().TempName.isEmpty());
    // Each window claims its own copy through UniqueFileName, so the names differ.
    EXPECT_NE(first.Doc().TempName, second.Doc().TempName);
    // Clears the flag so the second window closes without asking when it leaves scope.
    second.RichEdit1->SetModified(false);
}

TEST_F(WindowTest, AFileDeletedAfterItWasChosen) {
    const QString kept = Put("kept.txt", kPrivetDos);
    TfmView& w = Start({kept});
    // The chosen file does not exist: the message names it and the document already loaded stays
    // as it was.
    Open(Path("gone.txt"));
    EXPECT_EQ(dialogs.Texts(), QStringList({"Не найден файл: " + Path("gone.txt")}));
    EXPECT_EQ(w.Doc().CurrentFile, kept);
    EXPECT_EQ(Text(), kPrivet);
    EXPECT_EQ(w.windowTitle(), "Файл " + kept);
}

TEST_F(WindowTest, OpeningWithTheRtfFilterReadsRtf) {
    const QString rtf =
        Put("doc.rtf", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
    TfmView& w = Start();
    // Filter index 3 loads the file as RTF and checks the RTF code-page button.
    Open(rtf, 3);
    EXPECT_EQ(w.Doc().CurrentCode, rcRtf);
    EXPECT_EQ(Checked(), rcRtf);
    EXPECT_EQ(Text(), kPrivet);
}

// ---- Saving ----

TEST_F(WindowTest, TheSaveQuestionsFourAnswers) {
    const QString file = Put("text.txt", kPrivetDos);
    TfmView& w = Start({file});
    Type("1");
    dialogs.answers = {mbCancel};
    // Cancel makes QuestSave return false; the question offers four buttons as a confirmation.
    EXPECT_FALSE(w.QuestSave());
    EXPECT_EQ(dialogs.shown.back().buttons, mbYes | mbNo | mbCancel | mbSaveAs);
    EXPECT_EQ(dialogs.shown.back().kind, MsgKind::Confirmation);

    dialogs.answers = {mbNo};
    // No returns true without writing, so the file keeps its old bytes.
    EXPECT_TRUE(w.QuestSave());
    EXPECT_EQ(Bytes(file), kPrivetDos);

    dialogs.answers = {mbYes};
    // Yes saves under the current name and code page and clears Modified.
    EXPECT_TRUE(w.QuestSave());
    EXPECT_EQ(Bytes(file), "1" + kPrivetDos);
    EXPECT_FALSE(w.RichEdit1->Modified());

    Type("2");
    dialogs.answers = {mbSaveAs};
    // Save as goes through the file request; the name gets ".txt" added, the text is written for
    // the chosen filter, so its bytes differ from the DOS ones, and the document now names the new
    // file.
    dialogs.files.push_back(FileChoice{Path("copy"), 2});
    EXPECT_TRUE(w.QuestSave());
    EXPECT_EQ(Bytes(Path("copy.txt")), QByteArray("12") + "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(w.Doc().CurrentFile, Path("copy.txt"));

    dialogs.shown.clear();
    // No answer is queued here, yet nothing is consumed, because an unmodified text is not asked
    // about.
    EXPECT_TRUE(w.QuestSave());
    EXPECT_TRUE(dialogs.shown.empty()) << "an unmodified text is never asked about";
}

// Ctrl+S on a text without a name asks for one, as "Сохранить как..." does, instead of an
// error about an empty name; the File menu keeps "Сохранить" enabled for it.
TEST_F(WindowTest, CtrlSOnAnUnnamedTextAsksForAName) {
    TfmView& w = Start();
    QTest::keyClicks(w.RichEdit1, "draft");
    // Runs the handler that updates the File menu, so the Save item's state can be checked.
    w.N8Click();
    EXPECT_TRUE(w.N19->isEnabled());

    // No file choice is queued, so FakeDialogs treats the request as cancelled and the text stays
    // modified.
    QTest::keyClick(w.RichEdit1, Qt::Key_S, Qt::ControlModifier); // the dialog is cancelled
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Сохранить как");
    EXPECT_TRUE(dialogs.shown.empty()) << "no error about an empty name";
    EXPECT_TRUE(w.RichEdit1->Modified());

    dialogs.files.push_back(FileChoice{Path("draft"), rcWin + 1});
    QTest::keyClick(w.RichEdit1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Bytes(Path("draft.txt")), "draft");
    EXPECT_EQ(w.Doc().CurrentFile, Path("draft.txt"));
    EXPECT_FALSE(w.RichEdit1->Modified());

    QTest::keyClicks(w.RichEdit1, "!");
    QTest::keyClick(w.RichEdit1, Qt::Key_S, Qt::ControlModifier); // named now: saved at once
    // The text is named now, so this save makes no second file request.
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(Bytes(Path("draft.txt")), "draft!");
}

TEST_F(WindowTest, SavingAsKoiSwitchesTheWindowToKoi) {
    TfmView& w = Start();
    Type(kPrivet);
    dialogs.files.push_back(FileChoice{Path("out.koi"), rcKoi + 1});
    EXPECT_TRUE(w.SaveTxt());
    // The dialog opens on the filter of the code page in use, filter index being code plus one.
    EXPECT_EQ(dialogs.fileRequests.back().filterIndex, rcDos + 1)
        << "the dialog starts at the code page in use";
    // The same bytes as the KOI-8R file above, so the text was encoded for the filter chosen; the
    // window then switches to that code page.
    EXPECT_EQ(Bytes(Path("out.koi")), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"));
    EXPECT_EQ(w.Doc().CurrentCode, rcKoi);
    EXPECT_EQ(Checked(), rcKoi);
    EXPECT_EQ(w.windowTitle(), "Файл " + Path("out.koi"));
    Type("!");
    EXPECT_TRUE(w.QuickSave());
    // The later quick save keeps writing in KOI-8R.
    EXPECT_EQ(Bytes(Path("out.koi")), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4!"));
}

TEST_F(WindowTest, ANameWithoutExtensionGetsTxt) {
    TfmView& w = Start();
    Type("x");
    dialogs.files.push_back(FileChoice{Path("plain"), rcRtf + 1});
    EXPECT_TRUE(w.SaveTxt());
    EXPECT_TRUE(QFile::exists(Path("plain.txt")));
    // ".txt" is added under the RTF filter as well, while the content is written as RTF.
    EXPECT_TRUE(Bytes(Path("plain.txt")).startsWith("{\\rtf1")) << "under the RTF filter too";
}

TEST_F(WindowTest, TheOverwriteQuestionsThreeAnswers) {
    const QString existing = Put("there.txt", "old");
    TfmView& w = Start();
    Type("new");
    const struct {
        MsgButton answer;
        bool result;
        QByteArray onDisk;
    } cases[] = {{mbCancel, false, "old"}, {mbNo, true, "old"}, {mbYes, true, "new"}};
    for (const auto& c : cases) {
        // A successful save clears Modified, so each round sets it again before saving.
        w.RichEdit1->SetModified(true);
        dialogs.files.push_back(FileChoice{existing, rcWin + 1});
        dialogs.answers = {c.answer};
        EXPECT_EQ(w.SaveTxt(), c.result);
        EXPECT_EQ(dialogs.shown.back().text,
                  "Файл " + existing + " - уже существует. Переписать его ?");
        EXPECT_EQ(Bytes(existing), c.onDisk);
    }
}

TEST_F(WindowTest, AFailedSaveKeepsTheOldFile) {
    const QString file = Put("keep.txt", "old contents");
    TfmView& w = Start({file});
    Type("new ");
    // The settings may hold this code page value, but the save fails and reports a write error.
    w.Doc().CurrentCode = TRusCode(9); // a code page the settings may hold but nothing can write
    EXPECT_FALSE(w.QuickSave());
    EXPECT_EQ(dialogs.Texts().last(), "Ошибка при записи файла");
    EXPECT_EQ(Bytes(file), "old contents");
    EXPECT_TRUE(w.RichEdit1->Modified());
    // No sibling named after the file, hidden ones included, is left behind.
    EXPECT_TRUE(QDir(home.path()).entryList({"keep.txt.*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file is left behind";

    w.Doc().CurrentCode = rcWin;
    // A path under /proc cannot be created, so the save stops at opening and reports that instead.
    w.Doc().CurrentFile = "/proc/self/cannot/write/here.txt";
    EXPECT_FALSE(w.QuickSave());
    EXPECT_EQ(dialogs.Texts().last(), "Невозможно открыть файл для записи");
}

TEST_F(WindowTest, ReadOnlyFilesAndLinksKeepWhatTheyAre) {
    const QString file = Put("ro.txt", "old");
    // The file is made read-only, and a symbolic link to it is what the window opens.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::link(file, Path("link.txt"));
    TfmView& w = Start({Path("link.txt")});
    w.Doc().CurrentCode = rcWin;
    Type("new ");
    EXPECT_TRUE(w.QuickSave());
    // The save goes through the link to the real file, keeps it read-only afterwards, and leaves
    // the link a link.
    EXPECT_EQ(Bytes(file), "new old");
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::WriteOwner | QFileDevice::ReadOwner),
              QFileDevice::ReadOwner);
    EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
}

TEST_F(WindowTest, NewTextKeepsTheCodePage) {
    const QString file = Put("a.txt", kPrivetDos);
    TfmView& w = Start({file});
    w.Encoding(rcIso);
    // New empties the text and drops the name, keeps the code page chosen before, and restores the
    // untitled caption with Save disabled.
    w.sbNewClick();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(w.Doc().CurrentFile, "");
    EXPECT_EQ(w.Doc().CurrentCode, rcIso);
    EXPECT_EQ(w.windowTitle(), "Ввод текста");
    EXPECT_FALSE(w.sbSave->isEnabled());
}

// ---- Recent files ----

TEST_F(WindowTest, RecentFilesInOrder) {
    const QString a = Put("A.txt", "a"), b = Put("B.txt", "b"), c = Put("C.txt", "c");
    TfmView& w = Start();
    Open(a);
    Open(b);
    Open(c);
    // The menu lists earlier files, newest first; the file now open is not among its entries, so
    // the third entry stays hidden.
    EXPECT_EQ(w.FileItems[0]->text(), b);
    EXPECT_EQ(w.FileItems[1]->text(), a);
    EXPECT_FALSE(w.FileItems[2]->isVisible());
    EXPECT_TRUE(w.N43->isVisible());
    w.close();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", false));
    // Closing records the open file too, so the stored list runs newest first from c and holds
    // exactly three entries.
    EXPECT_EQ(reg.ReadString("File1"), c);
    EXPECT_EQ(reg.ReadString("File2"), b);
    EXPECT_EQ(reg.ReadString("File3"), a);
    EXPECT_FALSE(reg.ValueExists("File4"));
}

TEST_F(WindowTest, ReopeningAnEntryRestoresCodePageAndCaret) {
    const QString koi = Put("k.txt", "\xF0\xD2\xC9\xD7\xC5\xD4 \xCD\xC9\xD2");
    const QString other = Put("o.txt", "o");
    TfmView& w = Start();
    Open(koi);
    w.Encoding(rcKoi);
    w.RichEdit1->SetSelStart(4);
    // Leaving a file records it with its code page and caret position.
    Open(other); // records k.txt with KOI-8R at 4
    ASSERT_EQ(w.FileItems[0]->text(), koi);
    // FileClick counts from 1, so it opens the entry shown in FileItems[0].
    w.FileClick(1);
    EXPECT_EQ(w.Doc().CurrentFile, koi);
    EXPECT_EQ(w.Doc().CurrentCode, rcKoi);
    EXPECT_EQ(Checked(), rcKoi);
    EXPECT_EQ(w.RichEdit1->SelStart(), 4);
    // Reading the file again in its recorded code page gives the real text, and the caret returns
    // to 4.
    EXPECT_EQ(Text(), QString::fromUtf16(u"Привет мир"));
}

// A name with "&" stands in the list as it is named: no letter underlined, no "&" lost, and the
// entry opens that file.
TEST_F(WindowTest, ANameWithAnAmpersandIsListedWhole) {
    const QString amp = Put("R&D notes.txt", "rd"), other = Put("o.txt", "o");
    TfmView& w = Start();
    Open(amp);
    Open(other);
    QAction* item = w.FileItems[0];
    // iconText holds the name exactly; text() carries the "&" escaped, so the menu underlines no
    // letter.
    EXPECT_EQ(item->iconText(), amp) << "the text the menu draws";
    EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty()) << "no letter underlined";
    item->trigger();
    EXPECT_EQ(w.Doc().CurrentFile, amp);
    EXPECT_EQ(Text(), "rd");
}

TEST_F(WindowTest, SixthFileDropsTheOldestAndCaseCounts) {
    TfmView& w = Start();
    QStringList files;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "6.txt", "7.txt"})
        files << Put(name, name);
    for (const QString& f : files) Open(f);
    w.close();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", false));
    // Seven files were opened but only five entries stay: File1 is the seventh and File5 the
    // third.
    EXPECT_EQ(reg.ReadString("File1"), files[6]);
    EXPECT_EQ(reg.ReadString("File5"), files[2]);
    // Fifteen value names for five entries means each entry is stored as three values.
    EXPECT_EQ(reg.GetValueNames().size(), 15);
}

TEST_F(WindowTest, AWindowWithoutAFileLeavesTheListAlone) {
    const QString a = Put("A.txt", "a");
    Start();
    Open(a);
    window->close();
    // After the first window closes, the stored list holds A; the second window opens nothing.
    window.reset();
    TRegistry before;
    ASSERT_TRUE(before.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", false));
    const QStringList names = before.GetValueNames();
    before.CloseKey();
    TfmView& w = Start();
    w.close();
    TRegistry after;
    ASSERT_TRUE(after.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", false));
    // Closing a window with no file rewrites nothing in the list.
    EXPECT_EQ(after.GetValueNames(), names);
    EXPECT_EQ(after.ReadString("File1"), a);
}

TEST_F(WindowTest, ASettingsStoreThatCannotBeWrittenIsReportedNotFatal) {
    QDir(home.path()).mkpath("config");
    // A plain file stands where the settings folder should be, so no key can be created under it.
    Put("config/quorvane", "a file where the settings folder should be");
    const QString a = Put("A.txt", "a"), b = Put("B.txt", "b");
    TfmView& w = Start();
    Open(a);
    // Recording A fails while switching to B; the error is shown, yet B is still loaded.
    Open(b); // recording A fails
    EXPECT_EQ(w.Doc().CurrentFile, b);
    EXPECT_EQ(Text(), "b");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown.back().text.startsWith("Не удалось создать ключ"));
    EXPECT_EQ(dialogs.shown.back().kind, MsgKind::Error);
    w.close();
    EXPECT_FALSE(w.isVisible()) << "the window closes all the same";
}

TEST_F(WindowTest, ClosingAMaximisedWindowKeepsTheStoredPlacement) {
    StoreOptions({{"Top", 7}, {"Left", 8}, {"Width", 300}, {"Height", 200}});
    // Four placement values are not a complete set, so the window starts maximised.
    TfmView& w = Start(); // no complete set: maximised
    ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.close();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    EXPECT_EQ(reg.ReadInteger("Width"), 300);
    // Closing a maximised window leaves the stored placement as it was.
    EXPECT_EQ(reg.ReadInteger("Top"), 7);
}

TEST_F(WindowTest, ClosingANormalWindowStoresItsPlacement) {
    TfmView& w = Start();
    w.setWindowState(Qt::WindowNoState);
    w.setGeometry(40, 50, 420, 310);
    QApplication::processEvents();
    const QRect placed = w.geometry();
    w.close();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    // Left and top are compared with the geometry read back after events, since the window system
    // may move the window; the size is stored as set.
    EXPECT_EQ(reg.ReadInteger("Left"), placed.left());
    EXPECT_EQ(reg.ReadInteger("Top"), placed.top());
    EXPECT_EQ(reg.ReadInteger("Width"), 420);
    EXPECT_EQ(reg.ReadInteger("Height"), 310);
}

// Closing a modified window: each answer of the save question, and what is on disk after it.
TEST_F(WindowTest, ClosingAModifiedWindowWithEachAnswer) {
    struct Case {
        MsgButton answer;
        bool closes;
        QByteArray onDisk;
    } const cases[] = {
        {mbCancel, false, kPrivetDos},
        {mbNo, true, kPrivetDos},
        {mbYes, true, "1" + kPrivetDos},
    };
    for (const Case& c : cases) {
        // Each round rewrites the file, so earlier rounds cannot affect the next.
        const QString file = Put("closing.txt", kPrivetDos);
        TfmView& w = Start({file});
        Type("1");
        dialogs.answers = {c.answer};
        // Cancel refuses the close and the window stays visible; No closes without writing; Yes
        // writes the edit first.
        EXPECT_EQ(w.close(), c.closes) << c.answer;
        EXPECT_EQ(w.isVisible(), !c.closes) << c.answer;
        EXPECT_EQ(Bytes(file), c.onDisk) << c.answer;
        // Clears the flag so dropping a still-open window asks nothing.
        w.RichEdit1->SetModified(false);
        window.reset();
    }
}

// The private copy of an unnamed text goes when the text gets a file, at closing and on New.
TEST_F(WindowTest, TheTemporaryCopyIsRemovedOnSaveCloseAndNew) {
    enum class Then { Save, Close, New };
    for (Then then : {Then::Save, Then::Close, Then::New}) {
        TfmView& w = Start();
        Type(kPrivet);
        // The switch creates the temporary copy that each ending must remove.
        w.Encoding(rcKoi);
        const QString temp = w.Doc().TempName;
        ASSERT_TRUE(QFile::exists(temp));
        switch (then) {
        case Then::Save:
            // In the code page it reads in now, so that the save loses nothing and asks nothing.
            dialogs.files.push_back(FileChoice{Path("named.txt"), rcKoi + 1});
            EXPECT_TRUE(w.SaveTxt());
            break;
        case Then::Close:
            w.RichEdit1->SetModified(false);
            EXPECT_TRUE(w.close());
            break;
        case Then::New:
            // No answers the save question New raises for the modified text, discarding it.
            dialogs.answers = {mbNo};
            w.sbNewClick();
            break;
        }
        EXPECT_FALSE(QFile::exists(temp)) << int(then);
        // Besides the file, the document's record of the copy must be cleared.
        EXPECT_TRUE(w.Doc().TempName.isEmpty()) << int(then);
        w.RichEdit1->SetModified(false);
        window.reset();
    }
}

// Toolbar and menus follow the document itself: the first typed key enables Save, undoing
// every edit disables it again; Cut and Copy follow the selection; Paste the clipboard from
// the first moment.
TEST_F(WindowTest, CommandsFollowTheDocument) {
    QApplication::clipboard()->setText("held");
    TfmView& w = Start();
    // Paste is enabled from the start because the clipboard already holds text.
    EXPECT_TRUE(w.sbPaste->isEnabled());
    EXPECT_TRUE(w.mIns->isEnabled());
    EXPECT_FALSE(w.sbSave->isEnabled());
    EXPECT_FALSE(w.sbBack->isEnabled());

    QTest::keyClicks(w.RichEdit1, "ab");
    EXPECT_TRUE(w.sbSave->isEnabled()) << "after the first key";
    EXPECT_TRUE(w.sbBack->isEnabled());
    EXPECT_TRUE(w.mBack->isEnabled());
    while (w.RichEdit1->CanUndo()) w.RichEdit1->Undo();
    EXPECT_FALSE(w.RichEdit1->Modified());
    EXPECT_FALSE(w.sbSave->isEnabled()) << "everything undone";
    EXPECT_FALSE(w.sbBack->isEnabled());

    w.RichEdit1->SetText("some text");
    EXPECT_FALSE(w.sbCut->isEnabled());
    w.RichEdit1->SetSelStart(0);
    w.RichEdit1->SetSelLength(4);
    EXPECT_TRUE(w.sbCut->isEnabled());
    EXPECT_TRUE(w.sbCopy->isEnabled());
    // The main menu's and the context menu's Cut are one action object, so they cannot drift
    // apart.
    EXPECT_EQ(w.N3, w.mCut) << "one command for menu, context menu and toolbar";
    w.RichEdit1->SetSelLength(0);
    EXPECT_FALSE(w.sbCopy->isEnabled());
    EXPECT_FALSE(w.N2->isEnabled());

    QApplication::clipboard()->clear();
    // Clearing the clipboard disables Paste in every place it appears.
    EXPECT_FALSE(w.sbPaste->isEnabled());
    EXPECT_FALSE(w.N4->isEnabled());
    w.RichEdit1->SetModified(false);
}

// A paste is one undo step, in the document's font, and the caret ends after what was pasted
// as the document holds it (a CR LF on the clipboard is one paragraph break here).
TEST_F(WindowTest, PasteIsOneStepAndMeasuredInTheDocument) {
    TfmView& w = Start();
    w.RichEdit1->SetText("abc");
    w.RichEdit1->SetSelStart(0);
    QApplication::clipboard()->setText("AB\r\nCD");
    QTest::keyClick(w.RichEdit1, Qt::Key_V, Qt::ControlModifier);
    // A key without modifier types z after the pasted text; the CR LF became one paragraph break.
    QTest::keyClick(w.RichEdit1, Qt::Key_Z);
    EXPECT_EQ(Text(), "AB\nCDzabc");
    EXPECT_EQ(w.RichEdit1->SelAttributes().Name, w.RichEdit1->Font().Name);

    QTest::keyClick(w.RichEdit1, Qt::Key_Z, Qt::ControlModifier); // the typed z
    // The first undo removes only the z, and the second removes the whole paste.
    QTest::keyClick(w.RichEdit1, Qt::Key_Z, Qt::ControlModifier); // the paste, whole
    EXPECT_EQ(Text(), "abc");
    w.RichEdit1->SetModified(false);
}

} // namespace

namespace {

// A file that opens but cannot be read (the kernel refuses to read a process's memory at
// address 0): the load fails whole, the message names the file, and the window holds a new
// empty text rather than part of one.
TEST_F(WindowTest, AFileThatCannotBeReadIsAFailedLoad) {
    const QString unreadable = "/proc/self/mem";
    QFile probe(unreadable);
    char bytes[16];
    // The test only runs where this file opens and its first read then fails; elsewhere it is
    // skipped.
    if (!probe.open(QIODevice::ReadOnly) || probe.read(bytes, sizeof bytes) != -1)
        GTEST_SKIP() << "no file here opens and then fails to read";
    probe.close();
    const QString file = Put("good.txt", kPrivetDos);
    TfmView& w = Start({file});
    Open(unreadable);
    EXPECT_EQ(dialogs.Texts().back(), "Проблемы с загрузкой файла " + unreadable);
    // A failed read leaves a new, empty, untitled and unmodified text rather than the previous
    // file or part of the new one.
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(w.Doc().CurrentFile, "");
    EXPECT_EQ(w.windowTitle(), "Ввод текста");
    EXPECT_FALSE(w.RichEdit1->Modified());
}

} // namespace

namespace {

// Another program changed the file: saving asks before writing over it, and coming back to the
// window offers to read it again.
TEST_F(WindowTest, AFileChangedByAnotherProgram) {
    const QString file = Put("shared.txt", kPrivetDos);
    TfmView& w = Start({file});
    Type("1");
    // The file is changed on disk behind the window's back.
    Put("shared.txt", "theirs");
    dialogs.answers = {mbNo};
    // The save notices the change and asks; No makes it return false and leaves the other
    // program's contents on disk.
    EXPECT_FALSE(w.QuickSave());
    EXPECT_EQ(Bytes(file), "theirs");
    EXPECT_TRUE(dialogs.Texts().back().contains("изменен другой программой"));

    dialogs.answers = {mbNo};
    // No keeps the edited text and the change counts as answered.
    w.FormActivate(); // keep the text: not asked again for the same change
    EXPECT_TRUE(w.RichEdit1->Modified());
    w.FormActivate();
    // Two messages in all: the save question and the first activation; the second activation asked
    // nothing.
    EXPECT_EQ(dialogs.shown.size(), 2u);

    Put("shared.txt", "theirs, later");
    // A further change asks again; Yes reloads the file, unmodified and under the same name.
    dialogs.answers = {mbYes};
    w.FormActivate();
    EXPECT_EQ(Text(), "theirs, later");
    EXPECT_FALSE(w.RichEdit1->Modified());
    EXPECT_EQ(w.Doc().CurrentFile, file);
}

TEST_F(WindowTest, AFileTooLargeForMemoryIsRefusedWithAMessage) {
    const QString first = Put("first.txt", kPrivetDos);
    TfmView& w = Start({first});
    // The probe reports 1000 bytes free, so the 4096-byte file below is too large.
    w.Doc().MemoryProbe = [] { return qint64(1000); };
    Open(Put("second.txt", QByteArray(4096, 'x')));
    EXPECT_TRUE(dialogs.Texts().back().contains("слишком велик"))
        << dialogs.Texts().back().toStdString();
    // The refused load leaves the first file's text, name and caption in place.
    EXPECT_EQ(Text(), kPrivet);
    EXPECT_EQ(w.Doc().CurrentFile, first);
    EXPECT_EQ(w.windowTitle(), "Файл " + first);
}

} // namespace
