// The window and code pages: detection, all readings, UTF-8, saving without silent loss, the
// file's line breaks. Driven through the real window, with files on disk.
#include "open_window.h"

#include "document/document_session.h"
#include "settings/tregistry.h"
#include "view/readings_dialog.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kOptions = "\\Software\\Brenmoor\\Tamsel\\Options";
const QString kFiles = "\\Software\\Brenmoor\\Tamsel\\Files";

const QString kPrivet = QString::fromUtf8("Привет, как дела? Всё хорошо.");
constexpr int kUtf8OpenFilter = 4;
constexpr int kUtf8SaveFilter = rcUtf8 + 1;

// The question's buttons when some character has a look-alike.
enum Answer { LookAlikes = 0, QuestionMarks = 1, Cancel = 2 };

class EncodingTest : public OpenWindowTest {
protected:
    QString Path(const QString& name) const { return home.filePath(name); }
    QString Put(const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    QByteArray Bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The text in a code page, as the program itself writes it.
    QByteArray InCodePage(const QString& text, int code) {
        const QString path = Path("encoded.tmp");
        SetText(text);
        window->Doc().CurrentFile.clear();
        EXPECT_TRUE(window->Doc().SaveAs(path, TRusCode(code)).Saved());
        return Bytes(path);
    }
    void Open(const QString& path, int filter = 1) {
        dialogs.files.push_back(FileChoice{path, filter});
        window->sbOpenClick();
    }
    bool SaveAs(const QString& path, int code) {
        dialogs.files.push_back(FileChoice{path, code + 1});
        if (QFile::exists(path)) dialogs.answers.push_back(mbYes); // overwrite it
        return window->SaveTxt();
    }
    int CheckedButton() const {
        for (int code = 0; code < rcUtf8; ++code)
            if (window->CodeButton(code)->isChecked()) return code;
        return -1;
    }
    QAction* MenuItem(const QString& caption) const {
        for (QAction* a : window->N33->actions())
            if (a->text().section('\t', 0, 0) == caption) return a;
        return nullptr;
    }
    void StoreOption(const QString& name, int value) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        reg.WriteInteger(name, value);
        reg.CloseKey();
    }
    ReadingsDialog* Readings() const { return window->findChild<ReadingsDialog*>(); }
};

// ---- The code page menu and keys ----

TEST_F(EncodingTest, TheMenuOffersUtf8AfterRtfAndTheDetectionCommands) {
    QStringList captions;
    for (QAction* a : window->N33->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"DOS-866", "WIN-1251", "KOI-8R", "Macintosh", "ISO 8859-5",
                                     "RTF", "UTF-8\tCtrl+7", "", "Определить кодировку\tCtrl+0",
                                     "Все кодировки...", "", "Определять кодировку при открытии",
                                     "Сохранять переводы строк файла"}));
    EXPECT_FALSE(MenuItem("Определять кодировку при открытии")->isChecked());
    EXPECT_FALSE(MenuItem("Сохранять переводы строк файла")->isChecked());
    // Six code page buttons, as the toolbar always had: its places up to 468 are all taken.
    EXPECT_EQ(window->sbRtf->geometry().right() + 1, 150);
    EXPECT_EQ(window->sbLeft->x(), 468);
}

TEST_F(EncodingTest, Ctrl7ReadsTheFileAsUtf8AndNoButtonIsDown) {
    const QString path = Put("u.txt", kPrivet.toUtf8());
    Open(path);
    ASSERT_EQ(window->Doc().CurrentCode, rcDos);
    EXPECT_EQ(CheckedButton(), rcDos);
    QTest::keyClick(edit, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    EXPECT_EQ(edit->Text(), kPrivet);
    EXPECT_EQ(CheckedButton(), -1);
    EXPECT_EQ(window->StatusCode->text(), "UTF-8");
    window->N33Click();
    EXPECT_TRUE(window->mUtf8->isChecked());
    EXPECT_FALSE(window->mDos->isChecked());
    // Back to a code page with a button, from the menu this time.
    window->mKoi->trigger();
    EXPECT_EQ(window->Doc().CurrentCode, rcKoi);
    EXPECT_EQ(CheckedButton(), rcKoi);
    EXPECT_EQ(window->StatusCode->text(), "KOI-8R");
}

TEST_F(EncodingTest, OpenAndSaveFiltersNameUtf8) {
    const QByteArray file = QString::fromUtf8("Ёлка 中文 😀\r\n").toUtf8();
    const QString path = Put("u.txt", "\xEF\xBB\xBF" + file);
    Open(path, kUtf8OpenFilter);
    EXPECT_EQ(dialogs.fileRequests.back().filters.value(kUtf8OpenFilter - 1),
              "Текстовый файл (UTF-8) (*.*)");
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    EXPECT_EQ(edit->Text(), QString::fromUtf8("Ёлка 中文 😀\n"));
    // Saved again without the mark; the save dialog offers UTF-8 as the current code page.
    const QString copy = Path("copy.txt");
    ASSERT_TRUE(SaveAs(copy, rcUtf8));
    EXPECT_EQ(dialogs.fileRequests.back().filters.value(kUtf8SaveFilter - 1),
              "Текстовый файл (UTF-8) (*.*)");
    EXPECT_EQ(dialogs.fileRequests.back().filterIndex, kUtf8SaveFilter);
    EXPECT_EQ(Bytes(copy), file);
    EXPECT_TRUE(dialogs.choices.empty()) << "UTF-8 keeps every character: nothing to ask";
}

TEST_F(EncodingTest, RecentFilesRememberUtf8) {
    const QString u = Put("u.txt", kPrivet.toUtf8());
    Open(u, kUtf8OpenFilter);
    edit->SetSelStart(5);
    Open(Put("other.txt", "other")); // records u.txt in UTF-8 at 5
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kFiles, false));
    EXPECT_EQ(reg.ReadString("File1"), u);
    EXPECT_EQ(reg.ReadInteger("File1Kod"), rcUtf8);
    reg.CloseKey();
    window->FileClick(1);
    EXPECT_EQ(window->Doc().CurrentFile, u);
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    EXPECT_EQ(edit->Text(), kPrivet);
    EXPECT_EQ(edit->SelStart(), 5);
}

// ---- Detection ----

TEST_F(EncodingTest, Ctrl0SwitchesToTheLikelyCodePageLikeTheButtons) {
    const QString path = Put("koi.txt", InCodePage(kPrivet, rcKoi));
    Open(path);
    ASSERT_EQ(window->Doc().CurrentCode, rcDos);
    ASSERT_NE(edit->Text(), kPrivet);
    QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().CurrentCode, rcKoi);
    EXPECT_EQ(CheckedButton(), rcKoi);
    EXPECT_EQ(edit->Text(), kPrivet);
    EXPECT_EQ(window->windowTitle(), "Файл " + path);
    // The menu item does the same: a UTF-8 file.
    Open(Put("u.txt", kPrivet.toUtf8()));
    MenuItem("Определить кодировку")->trigger();
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    EXPECT_EQ(edit->Text(), kPrivet);
}

// A text without a file is judged by its display text written back in its code page.
TEST_F(EncodingTest, DetectionOfATextWithoutAFile) {
    window->Encoding(rcWin);
    SetText(kPrivet);
    window->Encoding(rcKoi); // the 1251 bytes read as KOI-8R
    ASSERT_NE(edit->Text(), kPrivet);
    window->DetectEncoding();
    EXPECT_EQ(window->Doc().CurrentCode, rcWin);
    EXPECT_EQ(edit->Text(), kPrivet);
    EXPECT_TRUE(window->Doc().CurrentFile.isEmpty());
}

// A switch reads the text anew: what was typed before it is no step to undo in the new
// reading, and switching back gives the typed text whole.
// A switch reads the file again and puts the caret back where it was: the view shows it there.
TEST_F(EncodingTest, ASwitchShowsTheCaretWhereItWas) {
    QByteArray lines;
    for (int i = 0; i < 3000; ++i) lines += "line " + QByteArray::number(i) + "\r\n";
    Open(Put("many.txt", lines));
    edit->SetSelStart(edit->LineIndex(2500));
    QTest::keyClick(edit, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(window->Doc().CurrentCode, rcWin);
    EXPECT_EQ(edit->LineFromChar(-1), 2500);
    EXPECT_TRUE(edit->viewport()->rect().contains(edit->CaretRect().center()))
        << edit->CaretRect().y();
}

TEST_F(EncodingTest, UndoAcrossACodePageSwitch) {
    window->Encoding(rcWin);
    QTest::keyClicks(edit, "abc");
    SetText(kPrivet);
    QTest::keyClicks(edit, "xyz");
    ASSERT_TRUE(edit->CanUndo());
    const QString typed = edit->Text();
    window->Encoding(rcKoi);
    EXPECT_NE(edit->Text(), typed);
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_FALSE(window->mBack->isEnabled());
    edit->Undo();
    EXPECT_NE(edit->Text(), typed) << "nothing of the other reading comes back";
    window->Encoding(rcWin);
    EXPECT_EQ(edit->Text(), typed);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, "!");
    EXPECT_EQ(edit->Text(), typed + "!");
    edit->Undo();
    EXPECT_EQ(edit->Text(), typed);
}

TEST_F(EncodingTest, NothingToDetectInATextWithoutRussian) {
    Open(Put("en.txt", "Plain English, nothing else.\r\n"));
    window->DetectEncoding();
    EXPECT_EQ(window->Doc().CurrentCode, rcDos);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Information);
    EXPECT_TRUE(dialogs.shown[0].text.contains("нет русских букв"));
}

TEST_F(EncodingTest, AllReadingsRankedAndEnterChoosesOne) {
    Open(Put("koi.txt", InCodePage(kPrivet + "\r\nВторая строка", rcKoi)));
    MenuItem("Все кодировки...")->trigger();
    ReadingsDialog* box = Readings();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(box->list->count(), 6);
    // Best first, each with its score, the first lines under it.
    const QString best = box->list->item(0)->text();
    EXPECT_TRUE(best.startsWith("KOI-8R — ")) << best.toStdString();
    EXPECT_TRUE(best.contains(" %")) << best.toStdString();
    EXPECT_TRUE(best.endsWith("\n" + kPrivet + "\nВторая строка")) << best.toStdString();
    QStringList names;
    for (int row = 0; row < box->list->count(); ++row)
        names << box->list->item(row)->text().section(" — ", 0, 0);
    EXPECT_EQ(names.size(), 6);
    EXPECT_TRUE(names.contains("UTF-8"));
    EXPECT_TRUE(box->list->item(names.indexOf("DOS-866"))->text().contains("(сейчас)"));
    // Enter on the best reading.
    box->list->setFocus();
    QTest::keyClick(box->list, Qt::Key_Return);
    QApplication::processEvents(); // the choice is carried out once the box has closed
    EXPECT_EQ(window->Doc().CurrentCode, rcKoi);
    EXPECT_EQ(edit->Text(), kPrivet + "\nВторая строка");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Readings(), nullptr) << "the box is gone";
}

TEST_F(EncodingTest, ADoubleClickChoosesAReading) {
    Open(Put("koi.txt", InCodePage(kPrivet, rcKoi)));
    window->ShowReadings();
    ReadingsDialog* box = Readings();
    ASSERT_NE(box, nullptr);
    int iso = -1;
    for (int row = 0; row < box->list->count(); ++row)
        if (box->list->item(row)->text().startsWith("ISO 8859-5")) iso = row;
    ASSERT_GE(iso, 0);
    box->list->scrollToItem(box->list->item(iso));
    QApplication::processEvents();
    const QRect rect = box->list->visualItemRect(box->list->item(iso));
    // A double click as the mouse gives it: a click, then the second press.
    QTest::mouseClick(box->list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(window->Doc().CurrentCode, rcDos) << "one click only picks the line";
    QTest::mouseDClick(box->list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
    EXPECT_EQ(window->Doc().CurrentCode, rcIso);
    EXPECT_EQ(CheckedButton(), rcIso);
    // "Отмена" changes nothing.
    window->ShowReadings();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<ReadingsDialog> second = Readings();
    ASSERT_NE(second, nullptr);
    second->cancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(!second || !second->isVisible());
    EXPECT_EQ(window->Doc().CurrentCode, rcIso);
}

TEST_F(EncodingTest, DetectionAtOpeningIsASwitchForNewFilesOnly) {
    const QString koi = Put("koi.txt", InCodePage(kPrivet, rcKoi));
    const QString newKoi = Put("new-koi.txt", InCodePage(kPrivet, rcKoi));
    const QString utf = Put("utf.txt", kPrivet.toUtf8());
    // Off by default: the file opens in the current code page, as it always did.
    Open(koi);
    EXPECT_EQ(window->Doc().CurrentCode, rcDos);
    Open(Put("plain.txt", "x"));
    // Switched on from the menu: stored in Options.
    QAction* on = MenuItem("Определять кодировку при открытии");
    on->trigger();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    EXPECT_EQ(reg.ReadInteger("DetectCode"), 1);
    reg.CloseKey();
    // A new file opens in its likely code page ...
    Open(utf);
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    EXPECT_EQ(edit->Text(), kPrivet);
    // ... one among the recent files as before, in the current code page.
    Open(koi);
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    // The RTF and UTF-8 filters are the user's own choice.
    Open(newKoi, kUtf8OpenFilter);
    EXPECT_EQ(window->Doc().CurrentCode, rcUtf8);
    // The menu shows what is stored.
    StoreOption("DetectCode", 0);
    emit window->N33->aboutToShow();
    EXPECT_FALSE(on->isChecked());
}

TEST_F(EncodingTest, DetectionAtOpeningFromTheCommandLine) {
    StoreOption("DetectCode", 1);
    const QString koi = Put("koi.txt", InCodePage(kPrivet, rcKoi));
    edit->SetModified(false);
    window.reset();
    window = std::make_unique<TfmView>(dialogs, QStringList{koi});
    window->show();
    // The command line's file is loaded once the window stands on the screen.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->EventsOn; }, 5000));
    QApplication::processEvents();
    edit = window->RichEdit1;
    EXPECT_EQ(window->Doc().CurrentCode, rcKoi);
    EXPECT_EQ(edit->Text(), kPrivet);
}

// ---- Saving without silent loss ----

// Every code page with what it lacks of the same text: the question, then what lands on disk
// for each answer; Cancel writes nothing and puts the caret on the first such character.
TEST_F(EncodingTest, ALossySaveAsksFirstInEveryCodePage) {
    const QString text = QString::fromUtf8("Он сказал: «Ёлка» — №1… 中");
    const struct {
        int code;
        const char* lost; // as the question lists them
        QByteArray lookAlikes;
        QByteArray questionMarks;
    } cases[] = {
        {rcDos, "« » — № … 中", "\x8E\xAD \xE1\xAA\xA0\xA7\xA0\xAB: \"\xF0\xAB\xAA\xA0\" - N1... ?",
         "\x8E\xAD \xE1\xAA\xA0\xA7\xA0\xAB: ?\xF0\xAB\xAA\xA0? ? ?1? ?"},
        {rcWin, "中",
         "\xCE\xED \xF1\xEA\xE0\xE7\xE0\xEB: \xAB\xA8\xEB\xEA\xE0\xBB \x97 \xB9\x31\x85 ?",
         "\xCE\xED \xF1\xEA\xE0\xE7\xE0\xEB: \xAB\xA8\xEB\xEA\xE0\xBB \x97 \xB9\x31\x85 ?"},
        {rcKoi, "« » — № … 中", "\xEF\xCE \xD3\xCB\xC1\xDA\xC1\xCC: \"\xB3\xCC\xCB\xC1\" - N1... ?",
         "\xEF\xCE \xD3\xCB\xC1\xDA\xC1\xCC: ?\xB3\xCC\xCB\xC1? ? ?1? ?"},
        {rcMac, "« » — № … 中", "\x8E\xED \xF1\xEA\xE0\xE7\xE0\xEB: \"\xDD\xEB\xEA\xE0\" - N1... ?",
         "\x8E\xED \xF1\xEA\xE0\xE7\xE0\xEB: ?\xDD\xEB\xEA\xE0? ? ?1? ?"},
        {rcIso, "« » — № … 中", "\xBE\xDD \xE1\xDA\xD0\xD7\xD0\xDB: \"\xA1\xDB\xDA\xD0\" - N1... ?",
         "\xBE\xDD \xE1\xDA\xD0\xD7\xD0\xDB: ?\xA1\xDB\xDA\xD0? ? ?1? ?"},
    };
    const QString source = Put("source.txt", ("\r\n" + text).toUtf8());
    for (const auto& c : cases) {
        Open(source, kUtf8OpenFilter);
        ASSERT_EQ(edit->Text(), "\n" + text);
        const QString out = Path(QString("out%1.txt").arg(c.code));
        const bool hasLookAlikes = c.code != rcWin;
        const int offset = hasLookAlikes ? 0 : 1; // 1251 lacks only 中: no look-alike button
        // Cancel first: nothing written, the caret on the first character concerned.
        dialogs.chosen = {Cancel - offset};
        edit->SetSelStart(0);
        EXPECT_FALSE(SaveAs(out, c.code)) << c.code;
        EXPECT_FALSE(QFile::exists(out));
        ASSERT_EQ(dialogs.choices.size(), 1u);
        const FakeDialogs::Choice question = dialogs.choices.back();
        EXPECT_TRUE(question.text.contains(QString("В кодировке %1 ").arg(RusCodeCaption(c.code))))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QString::fromUtf8(c.lost) + " (всего"))
            << question.text.toStdString();
        const int first = hasLookAlikes ? 1 + text.indexOf("«") : 1 + text.indexOf("中");
        EXPECT_TRUE(question.text.contains(QString("в строке 2, позиция %1.").arg(first)))
            << question.text.toStdString();
        EXPECT_EQ(edit->SelStart(), first);
        EXPECT_EQ(question.buttons.last(), "Отмена");
        EXPECT_EQ(question.buttons.contains("Заменить похожими"), hasLookAlikes);
        if (hasLookAlikes) {
            dialogs.chosen = {LookAlikes};
            ASSERT_TRUE(SaveAs(out, c.code));
            EXPECT_EQ(Bytes(out), "\r\n" + c.lookAlikes) << c.code;
        }
        dialogs.chosen = {QuestionMarks - offset};
        ASSERT_TRUE(SaveAs(out, c.code));
        EXPECT_EQ(Bytes(out), "\r\n" + c.questionMarks) << c.code;
        EXPECT_EQ(window->Doc().CurrentCode, c.code);
        EXPECT_EQ(edit->Text(), "\n" + text) << "the text on screen stays as it was";
        dialogs.choices.clear();
    }
}

TEST_F(EncodingTest, ALosslessSaveAsksNothing) {
    // A 1251 text with all its signs, and a KOI-8R file saved back over itself.
    const QByteArray signs("\xAB\xA8\xEB\xEA\xE0\xBB \x97 \xB9\x31\x85 \x98\r\n", 16);
    const QString win = Put("win.txt", signs);
    window->Encoding(rcWin);
    Open(win);
    ASSERT_EQ(window->Doc().CurrentCode, rcWin);
    edit->SetModified(true);
    EXPECT_TRUE(window->QuickSave());
    EXPECT_EQ(Bytes(win), signs);
    // 866 with box drawing shown as 1251 signs: nothing the file did not bring.
    const QByteArray boxes("\xB3 \x8F\xE0\xA8\xA2\xA5\xE2 \xBA\r\n", 12);
    const QString dos = Put("dos.txt", boxes);
    window->Encoding(rcDos);
    Open(dos);
    edit->SetModified(true);
    EXPECT_TRUE(window->QuickSave());
    EXPECT_EQ(Bytes(dos), boxes);
    EXPECT_TRUE(dialogs.choices.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EncodingTest, InvalidUtf8IsNeverWrittenBackSilently) {
    const QString path = Put("bad.txt", "ok \xFF\xD0 end\r\n");
    Open(path, kUtf8OpenFilter);
    EXPECT_EQ(edit->Text(), QString("ok ") + QChar(0xFFFD) + QChar(0xFFFD) + " end\n");
    edit->SetModified(true);
    dialogs.chosen = {0}; // no look-alike: "?" is the first answer
    EXPECT_TRUE(window->QuickSave());
    ASSERT_EQ(dialogs.choices.size(), 1u);
    EXPECT_EQ(dialogs.choices[0].buttons, QStringList({"Записать «?»", "Отмена"}));
    EXPECT_TRUE(dialogs.choices[0].text.contains("не удалось прочитать"));
    EXPECT_EQ(Bytes(path), QByteArray("ok ?? end\r\n"));
}

TEST_F(EncodingTest, CancellingTheQuestionKeepsTheWindowOpen) {
    Open(Put("u.txt", QString::fromUtf8("a — b").toUtf8()), kUtf8OpenFilter);
    edit->SetSelStart(edit->GetTextLen());
    edit->SetSelText("!");
    ASSERT_TRUE(edit->Modified());
    // Close, "Save as" into KOI-8R, cancel the question: the window stays.
    dialogs.answers = {mbSaveAs};
    dialogs.files.push_back(FileChoice{Path("k.txt"), rcKoi + 1});
    dialogs.chosen = {Cancel};
    EXPECT_FALSE(window->FormClose());
    EXPECT_FALSE(QFile::exists(Path("k.txt")));
    EXPECT_EQ(edit->SelStart(), 2);
}

// ---- Line breaks ----

TEST_F(EncodingTest, TheStatusLineShowsTheFilesLineBreaks) {
    const struct {
        const char* name;
        QByteArray file;
        const char* shown;
    } cases[] = {
        {"lf.txt", "a\nb\n", "LF"},
        {"cr.txt", "a\rb\r", "CR"},
        {"crlf.txt", "a\r\nb\r\n", "CR LF"},
        {"one.txt", "a", ""},
    };
    for (const auto& c : cases) {
        Open(Put(c.name, c.file));
        EXPECT_EQ(window->StatusBreaks->text(), c.shown) << c.name;
        EXPECT_EQ(window->StatusCode->text(), "DOS-866");
    }
    window->sbNewClick();
    EXPECT_EQ(window->StatusBreaks->text(), "");
}

TEST_F(EncodingTest, TheLineBreakSettingKeepsLfAndCrFiles) {
    const QString lf = Put("lf.txt", "one\ntwo\n");
    const QString cr = Put("cr.txt", "one\rtwo\r");
    // Off by default: a save writes CR LF, and the status line says so afterwards.
    Open(lf);
    edit->SetModified(true);
    ASSERT_TRUE(window->QuickSave());
    EXPECT_EQ(Bytes(lf), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(window->StatusBreaks->text(), "CR LF");
    // Switched on from the menu: stored, and the files keep their own breaks.
    Put("lf.txt", "one\ntwo\n");
    MenuItem("Сохранять переводы строк файла")->trigger();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    EXPECT_EQ(reg.ReadInteger("KeepBreaks"), 1);
    reg.CloseKey();
    for (const QString& path : {lf, cr}) {
        const QByteArray before = Bytes(path);
        Open(path);
        edit->SetSelStart(edit->GetTextLen());
        edit->SetSelText("three");
        ASSERT_TRUE(window->QuickSave());
        const char brk = before.at(3);
        EXPECT_EQ(Bytes(path), QByteArray("one") + brk + "two" + brk + "three");
    }
    // Save as into UTF-8 keeps them too.
    ASSERT_TRUE(SaveAs(Path("cr-utf8.txt"), rcUtf8));
    EXPECT_EQ(Bytes(Path("cr-utf8.txt")), QByteArray("one\rtwo\rthree"));
    EXPECT_EQ(window->StatusBreaks->text(), "CR");
}

} // namespace
