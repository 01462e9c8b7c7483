/*
 * Tests the settings dialog TfmSetup: how the window opens it, what it shows from an empty or
 * prefilled store, and what its Save, Clear and Close buttons write under options::key,
 * pages::key, types::key and names::key. The fixture reads and writes the store directly through
 * TRegistry. Restart destroys the TfmView and builds a new one from the same store, so a test can
 * save in one window and check what the next one starts with. Show and Reopen go through
 * window->SetupOk(), which returns the same dialog each time, so references taken earlier stay
 * valid. Message boxes go through the dialogs recorder, whose answers list scripts the Yes/No
 * replies.
 */
#include "open_window.h"
#include "print/fake_printer.h"

#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "settings/settings_schema.h"
#include "settings/setup/file_types_tab.h"
#include "settings/setup/tfmsetup.h"
#include "settings/tregistry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <optional>

namespace {

// The settings dialog of a window in a home of its own, shown as the window shows it.
class SetupDialogTest : public OpenWindowTest {
protected:
    // Events are processed so the dialog is shown and laid out before a test inspects it.
    TfmSetup& Show() {
        TfmSetup* setup = window->SetupOk();
        setup->show();
        QApplication::processEvents();
        return *setup;
    }
    // Hiding and showing again re-runs what the dialog does on each showing: it returns to the
    // first tab and reloads the stored values.
    void Reopen() {
        window->SetupOk()->hide();
        Show();
    }
    // The window as it would start next time, from the same store.
    TfmView& Restart() {
        window->SetupOk()->hide();
        edit->SetModified(false);
        window.reset();
        window = std::make_unique<TfmView>(dialogs, QStringList{});
        window->show();
        QApplication::processEvents();
        edit = window->RichEdit1;
        return *window;
    }
    // Returns nullopt when the key or the value is absent, so "never written" is told apart from a
    // stored 0.
    std::optional<int> Integer(const QString& key, const QString& name) {
        TRegistry reg;
        if (!reg.OpenKey(key, false) || !reg.ValueExists(name)) return std::nullopt;
        return reg.ReadInteger(name);
    }
    // Reads the value named by {} under the classes root; nullopt when the key or that value is
    // absent.
    std::optional<QString> ClassesDefault(const QString& key) {
        TRegistry reg;
        reg.SetRootKey(TRootKey::ClassesRoot);
        if (!reg.OpenKey(key, false) || !reg.ValueExists({})) return std::nullopt;
        return reg.ReadString({});
    }
    // Opens the key with creation allowed; a failure ends the helper through ASSERT_TRUE.
    void Store(const QString& key, const std::map<QString, int>& values) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        for (const auto& [name, value] : values) reg.WriteInteger(name, value);
        reg.CloseKey();
    }
    // A missing key gives an empty list, so "key absent" and "nothing written" compare equal.
    QStringList Names(const QString& key) {
        TRegistry reg;
        return reg.OpenKey(key, false) ? reg.GetValueNames() : QStringList();
    }
    // The command lines stored for file types and context menus begin with this path.
    QString Exe() const { return QCoreApplication::applicationFilePath(); }
};

// Each command blocks in the modal dialog's own loop, so a zero-delay timer is queued before each
// one to inspect the dialog and close it with BitBtn2. The window is first taken out of the
// maximized state and given a known geometry, so the centring check has something to compare
// against.
TEST_F(SetupDialogTest, BothCommandsShowOneModalDialogCentredOverTheWindow) {
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(100, 80, 900, 600);
    QApplication::processEvents();
    EXPECT_TRUE(window->sbNastr->isEnabled());
    EXPECT_TRUE(window->N29->isEnabled());
    std::vector<TfmSetup*> seen;
    auto look = [&] {
        auto* setup = qobject_cast<TfmSetup*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr) << "a modal dialog is up";
        seen.push_back(setup);
        EXPECT_EQ(setup->windowTitle(), "Сохранение в реестре параметров программы ");
        EXPECT_EQ(setup->size(), QSize(536, 302));
        EXPECT_EQ(setup->minimumSize(), setup->maximumSize()) << "fixed size";
        // Two centres rounded, each by up to a pixel either way.
        EXPECT_LE(
            (setup->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(),
            4);
        EXPECT_EQ(setup->PageControl1->count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(setup->PageControl1->tabIcon(i).isNull());
        EXPECT_EQ(setup->PageControl1->tabText(2), "Печать текста");
        setup->BitBtn2->click(); // "&Закрыть"
    };
    QTimer::singleShot(0, look);
    window->sbNastr->click();
    QTimer::singleShot(0, look);
    window->N29->trigger();
    // Both timer callbacks ran, one per command.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]) << "made once, then reused";
    EXPECT_FALSE(seen[0]->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
    // Closing with BitBtn2 writes no value under options::key.
    EXPECT_EQ(Names(options::key), QStringList()) << "closing writes nothing";
}

// The radio button shown reflects the window's current code page set by Encoding, not a stored
// one.
TEST_F(SetupDialogTest, AnEmptyStoreShowsTheWindowAndTheDefaults) {
    window->Encoding(rcKoi);
    ASSERT_TRUE(window->windowState() & Qt::WindowMaximized);
    TfmSetup& s = Show();
    EXPECT_EQ(s.PageControl1->currentIndex(), 0);
    EXPECT_EQ(s.Appearance(), (AppearanceChoice{rcKoi, 0, false, false, false, true}));
    EXPECT_EQ(s.Pages(), (PageChoice{true, false, 1, 1, 1, false, false, false, false, false}));
    EXPECT_TRUE(s.codeGroup_->button(rcKoi)->isChecked());
    EXPECT_EQ(s.codeGroup_->button(5)->text(), "RTF");
    EXPECT_EQ(s.TabSheet2->CheckListBox1->count(), 10);
    EXPECT_FALSE(s.chExpl->isChecked());
    EXPECT_FALSE(s.chStart->isChecked());

    // The numbering controls follow cbNum at once.
    for (QWidget* w :
         std::initializer_list<QWidget*>{s.spFNum, s.cbFirst, s.RadioGroup3, s.RadioGroup4})
        EXPECT_TRUE(w->isEnabled());
    // Turning cbNum off disables its four numbering controls but leaves cbWhite enabled.
    s.cbNum->click();
    for (QWidget* w :
         std::initializer_list<QWidget*>{s.spFNum, s.cbFirst, s.RadioGroup3, s.RadioGroup4})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(s.cbWhite->isEnabled());

    // The first page number stays within 1 … 100000000.
    s.spFNum->setValue(0);
    EXPECT_EQ(s.spFNum->value(), 1);
    s.spFNum->setValue(100000001);
    EXPECT_EQ(s.spFNum->value(), 100000000);
    s.spFNum->stepBy(1);
    EXPECT_EQ(s.spFNum->value(), 100000000);
    s.spFNum->setValue(1);
    s.spFNum->stepBy(-1);
    EXPECT_EQ(s.spFNum->value(), 1);
}

// Saving from a maximized window stores Window 0. KbdPara and PDos take effect at once, while the
// chosen code page only applies after Restart.
TEST_F(SetupDialogTest, SavingTheLookOnAnEmptyStoreFromAFullScreenWindow) {
    ASSERT_TRUE(window->windowState() & Qt::WindowMaximized);
    edit->SetColor(0x00FFFF);
    TfmSetup& s = Show();
    s.codeGroup_->button(rcWin)->click();
    s.chKbd->click();
    s.chPDos->click();
    s.BitBtn1->click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Настройки сохранены в реестре"}));
    EXPECT_EQ(dialogs.shown.back().kind, MsgKind::Information);
    EXPECT_TRUE(window->KbdPara) << "the switches follow at once";
    EXPECT_TRUE(window->Doc().PDos);
    EXPECT_EQ(Integer(options::key, "Window"), 0);
    EXPECT_EQ(Integer(options::key, "RusCode"), rcWin);
    EXPECT_EQ(Integer(options::key, "Color"), 0x00FFFF);
    EXPECT_EQ(Integer(options::key, "KbdPara"), 1);
    EXPECT_EQ(Integer(options::key, "AButt"), 1);
    // The stored placement is 3,3,681,321 rather than the maximized geometry; a later windowed
    // restart uses exactly that rectangle.
    for (const auto& [name, value] : {std::pair{"Top", 3}, std::pair{"Left", 3},
                                      std::pair{"Width", 681}, std::pair{"Height", 321}})
        EXPECT_EQ(Integer(options::key, name), value) << name;
    EXPECT_EQ(window->Doc().CurrentCode, rcDos) << "the code page is for the next start";

    TfmView& next = Restart();
    EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(next.Doc().CurrentCode, rcWin);
    EXPECT_EQ(next.RichEdit1->Color(), 0x00FFFFu);
    EXPECT_TRUE(next.Doc().PDos);

    // Windowed, the default placement is where it starts.
    TfmSetup& again = Show();
    // Choosing window mode 1 and saving makes the next start windowed.
    again.windowGroup_->button(1)->click();
    again.BitBtn1->click();
    TfmView& windowed = Restart();
    EXPECT_FALSE(windowed.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(windowed.geometry(), QRect(3, 3, 681, 321));
}

// chButt only takes effect on Save, which hides both the alignment and bullet buttons and stores
// AButt as 0. The hidden state survives a restart, and the checkbox reloads unchecked.
TEST_F(SetupDialogTest, ClearingTheAlignmentButtonsHidesThemAtOnce) {
    TfmSetup& s = Show();
    ASSERT_FALSE(window->sbLeft->isHidden());
    s.chButt->click();
    EXPECT_FALSE(window->sbLeft->isHidden()) << "nothing happens before Save";
    s.BitBtn1->click();
    EXPECT_TRUE(window->sbLeft->isHidden());
    EXPECT_TRUE(window->sbBullet->isHidden());
    EXPECT_EQ(Integer(options::key, "AButt"), 0);
    EXPECT_TRUE(Restart().sbLeft->isHidden());
    EXPECT_FALSE(Show().chButt->isChecked());
}

// Clear (BitBtn6) asks Yes/No; No changes nothing and keeps the dialog open. Yes deletes the
// appearance values but keeps Top, Left, Width, Height, Wrap, KbdPara, PDos and AButt. It then
// applies the start-up font, colour and code page at once and closes the dialog. In the second
// case the stored Window 1 makes the restarted window windowed, so the final maximized check shows
// the default state is applied immediately.
TEST_F(SetupDialogTest, ClearAsksThenAppliesTheStartUpDefaultsAndCloses) {
    struct Case {
        const char* what;
        std::map<QString, int> stored;
        QStringList left;
    };
    const Case cases[] = {
        {"no Options", {}, {}},
        {"placement and switches stay",
         {{"Size", 14},
          {"Charset", 204},
          {"Color", 0xFFFFFF},
          {"FColor", 0},
          {"RusCode", 1},
          {"Window", 1},
          {"Top", 9},
          {"Left", 8},
          {"Width", 500},
          {"Height", 300},
          {"Wrap", 1},
          {"KbdPara", 1},
          {"PDos", 1},
          {"AButt", 0}},
         {"Top", "Left", "Width", "Height", "Wrap", "KbdPara", "PDos", "AButt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a wiped key and a fresh window, so one case's values cannot leak
        // into the next.
        TRegistry().DeleteKey(options::key);
        if (!c.stored.empty()) Store(options::key, c.stored);
        Restart();
        // Font, colour and code page are set away from the start-up defaults, so the reset is
        // visible.
        TFontAttributes font = edit->Font();
        font.Name = "Liberation Serif";
        font.Size = 20;
        edit->SetFont(font);
        edit->SetColor(0x123456);
        window->Encoding(rcMac);
        TfmSetup& s = Show();

        dialogs.answers = {mbNo};
        s.BitBtn6->click();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(edit->Color(), 0x123456u);

        dialogs.shown.clear();
        dialogs.answers = {mbYes};
        s.BitBtn6->click();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Вы подтверждаете удаление из реестра настроек внешнего "
                                         "вида");
        EXPECT_EQ(dialogs.shown[0].buttons, mbYes | mbNo);
        EXPECT_FALSE(s.isVisible()) << "the dialog closes";
        QStringList left = Names(options::key);
        // Both lists are sorted, so only the set of names is compared, not the store's order.
        left.sort();
        QStringList want = c.left;
        want.sort();
        EXPECT_EQ(left, want);
        EXPECT_EQ(edit->Font().Name, "Courier New");
        EXPECT_EQ(edit->Font().Size, 9);
        EXPECT_EQ(edit->Color(), 0xA00000u);
        EXPECT_EQ(window->Doc().CurrentCode, rcDos);
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    }
}

// BitBtn8 saves the printing tab under pages::key. Turning cbNum off stores PrintN 0 yet still
// saves the values of its disabled controls, such as BeginN 7. Reopen reloads them, keeps spFNum
// disabled and starts again on the first tab.
TEST_F(SetupDialogTest, PrintingSaveCreatesPagesAndTheDialogShowsItNextTime) {
    TfmSetup& s = Show();
    s.PageControl1->setCurrentIndex(2);
    s.spFNum->setValue(7);
    s.cbFirst->click();
    s.positionGroup_->button(0)->click();
    s.allignGroup_->button(2)->click();
    s.cbNum->click(); // off: its four controls disabled, their values still saved
    s.cbTop->click();
    s.cbRight->click();
    s.cbWhite->click();
    s.BitBtn8->click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Настройки сохранены в реестре"}));
    const std::map<QString, int> want = {{"PrintN", 0},       {"FirstPageN", 1}, {"BeginN", 7},
                                         {"Position", 0},     {"Allign", 2},     {"TopBorder", 1},
                                         {"BottomBorder", 0}, {"LeftBorder", 0}, {"RightBorder", 1},
                                         {"BlackWhite", 1}};
    for (const auto& [name, value] : want)
        EXPECT_EQ(Integer(pages::key, name), value) << name.toStdString();

    Reopen();
    EXPECT_EQ(s.Pages(), (PageChoice{false, true, 7, 0, 2, true, false, false, true, true}));
    EXPECT_FALSE(s.spFNum->isEnabled());
    EXPECT_EQ(s.PageControl1->currentIndex(), 0) << "each showing begins on the first tab";
}

// A stored PrintN of 2 leaves cbNum unchecked. Close (BitBtn9) discards the unsaved edits, so
// showing again reloads the stored state and nothing is written under options::key.
TEST_F(SetupDialogTest, EditsThatWereNotSavedDoNotSurviveClosing) {
    Store(pages::key, {{"PrintN", 2}});
    TfmSetup& s = Show();
    EXPECT_FALSE(s.cbNum->isChecked()) << "only 1 is on";
    s.cbNum->click();
    s.chWrap->click();
    s.windowGroup_->button(1)->click();
    s.BitBtn9->click();
    EXPECT_FALSE(s.isVisible());
    Show();
    EXPECT_FALSE(s.cbNum->isChecked());
    EXPECT_FALSE(s.chWrap->isChecked());
    EXPECT_EQ(s.windowGroup_->checkedId(), 0);
    EXPECT_EQ(Names(options::key), QStringList());
}

// Enter triggers the Save of the tab in front. On the printing tab it writes only pages::key; on
// the first tab it writes Wrap as 0. Escape then closes the dialog without storing the later
// change to chWrap.
TEST_F(SetupDialogTest, EnterSavesTheTabInFrontAndEscWritesNothing) {
    TfmSetup& s = Show();
    s.PageControl1->setCurrentIndex(2);
    s.cbBottom->click();
    QTest::keyClick(s.cbWhite, Qt::Key_Return);
    EXPECT_EQ(Integer(pages::key, "BottomBorder"), 1);
    EXPECT_EQ(Names(options::key), QStringList()) << "not the appearance Save";
    s.PageControl1->setCurrentIndex(0);
    QTest::keyClick(s.chWrap, Qt::Key_Enter);
    EXPECT_EQ(Integer(options::key, "Wrap"), 0);
    s.chWrap->click();
    QTest::keyClick(s.chWrap, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(Integer(options::key, "Wrap"), 0);
}

// BitBtn10 reports an error when no printer is installed. It shows no message when
// PageSetupCommand returns true, and adds a second message when it returns false.
TEST_F(SetupDialogTest, MarginsOpenPageSetupOrSayThereIsNoPrinter) {
    // The window's own page setup, on a machine without any printer.
    auto none = std::make_unique<FakePrinterService>();
    none->noPrinter = true;
    window->SetPrinterService(std::move(none));
    TfmSetup& s = Show();
    s.BitBtn10->click();
    ASSERT_EQ(dialogs.Texts(), QStringList({"Нет установленного принтера"}));
    EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Error);

    int opened = 0;
    // Pre-increment makes this return true on every call while counting the calls.
    window->PageSetupCommand = [&] { return ++opened > 0; };
    s.BitBtn10->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    window->PageSetupCommand = [] { return false; }; // the printers went away
    s.BitBtn10->click();
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// A file held open for writing at that path under the private home's config folder makes creating
// the key fail. The appearance Save stops with the key's error before hiding any button, and the
// printing Save fails the same way. Once the file is removed, saving succeeds.
TEST_F(SetupDialogTest, AStoreThatCannotBeWrittenStopsTheHandlerWithItsMessage) {
    TfmSetup& s = Show();
    QDir(home.path()).mkpath("config");
    QFile blocker(home.filePath("config/quorvane"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    s.chButt->click();
    s.BitBtn1->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Не удалось создать ключ \\Software\\Brenmoor\\Tamsel\\Options");
    EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Error);
    EXPECT_FALSE(window->sbLeft->isHidden()) << "stopped before the buttons";
    s.BitBtn8->click();
    EXPECT_EQ(dialogs.shown.back().text,
              "Не удалось создать ключ \\Software\\Brenmoor\\Tamsel\\Pages");
    EXPECT_TRUE(s.isVisible()) << "the dialog stays usable";
    blocker.remove();
    s.BitBtn8->click();
    EXPECT_EQ(dialogs.shown.back().text, "Настройки сохранены в реестре");
}

// ---- File types ----

// Whether any pixel of the item's row is drawn in pure-ish red.
bool DrawnRed(QListWidget* list, int row) {
    const QImage image = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row));
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    return false;
}

// Checking TXT enables Save (BitBtn3) and draws the item red until saved. Saving writes the
// extension's class and its open command, Exe() plus " %1", and creates a desktop file in the
// private home's data folder. Reopen keeps the check, returns to the first tab and clears the
// command label.
TEST_F(SetupDialogTest, TakingAnExtensionFromTheTab) {
    TfmSetup& s = Show();
    FileTypesTab& tab = *s.TabSheet2;
    s.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(tab.BitBtn3->isEnabled());
    EXPECT_EQ(tab.Label4->text(), "Командная строка в реестре");
    EXPECT_EQ(tab.CheckListBox1->toolTip(),
              "Отметьте те типы файлов, которые\nбудут ассоциированы с этой программой");
    EXPECT_FALSE(DrawnRed(tab.CheckListBox1, 0));

    tab.CheckListBox1->item(0)->setCheckState(Qt::Checked); // TXT
    EXPECT_TRUE(tab.BitBtn3->isEnabled());
    EXPECT_TRUE(DrawnRed(tab.CheckListBox1, 0)) << "a changed item is red until saved";
    EXPECT_FALSE(DrawnRed(tab.CheckListBox1, 1));
    tab.BitBtn3->click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Настройки сохранены в реестре"}));
    EXPECT_FALSE(DrawnRed(tab.CheckListBox1, 0));
    EXPECT_FALSE(tab.BitBtn3->isEnabled());
    EXPECT_EQ(ClassesDefault("\\.TXT"), "TXTfile");
    EXPECT_EQ(ClassesDefault("\\TXTfile\\shell\\open\\command"), Exe() + " %1");
    EXPECT_TRUE(QFile::exists(home.filePath("data/applications/quorvane.desktop")));

    // Selecting the item shows its stored command. BitBtn7 stays disabled for it, as the
    // assertion's message notes.
    tab.Select(0);
    EXPECT_EQ(tab.Label3->text(), Exe() + " %1");
    EXPECT_EQ(tab.Label3->toolTip(), Exe() + " %1");
    EXPECT_EQ(tab.Label4->text(), "Командная строка в реестре для файлов *.TXT");
    EXPECT_FALSE(tab.BitBtn7->isEnabled()) << "ours: it cannot be removed";

    Reopen();
    EXPECT_EQ(tab.CheckListBox1->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(s.PageControl1->currentIndex(), 0);
    EXPECT_EQ(tab.Label3->text(), "");
}

TEST_F(SetupDialogTest, AddingAndRemovingExtensionsFromTheTab) {
    // The scripted answers are, in order: a new extension, the same one in other case, a cancel
    // and one with a leading dot.
    std::deque<std::optional<QString>> typed = {QString("qrv"), QString("QRV"), std::nullopt,
                                                QString(".lst")};
    std::vector<QString> asked;
    window->InputQuery = [&](const QString& caption, const QString& prompt) {
        asked.push_back(caption + "|" + prompt);
        auto next = typed.front();
        typed.pop_front();
        return next;
    };
    TfmSetup& s = Show();
    FileTypesTab& tab = *s.TabSheet2;
    tab.BitBtn5->click();
    EXPECT_EQ(asked.at(0), "Ввод расширения|Введите новое расширение");
    // "qrv" is added upper-cased after the ten built-in extensions, at index 10, and is selected.
    ASSERT_EQ(tab.CheckListBox1->count(), 11);
    EXPECT_EQ(tab.CheckListBox1->item(10)->text(), "QRV");
    EXPECT_EQ(tab.Selected(), 10);
    EXPECT_EQ(tab.Label4->text(), "Командная строка в реестре для файлов *.QRV");
    EXPECT_TRUE(tab.BitBtn3->isEnabled());
    EXPECT_TRUE(tab.BitBtn7->isEnabled());
    tab.BitBtn5->click(); // already listed
    tab.BitBtn5->click(); // cancelled
    EXPECT_EQ(tab.CheckListBox1->count(), 11);
    tab.BitBtn5->click();
    EXPECT_EQ(tab.CheckListBox1->item(11)->text(), ".LST") << "a dot is kept";

    // Removal asks first: with No the list keeps all 12 items, with Yes ".LST" moves up to index
    // 10.
    tab.Select(10);
    dialogs.answers = {mbNo};
    tab.BitBtn7->click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Удалить расширение QRV ?"}));
    EXPECT_EQ(tab.CheckListBox1->count(), 12);
    dialogs.answers = {mbYes};
    tab.BitBtn7->click();
    EXPECT_EQ(tab.CheckListBox1->count(), 11);
    EXPECT_EQ(tab.CheckListBox1->item(10)->text(), ".LST");
    EXPECT_EQ(Names(types::key), QStringList()) << "nothing stored before Save";

    // Save writes every listed extension in list order under types::key, and the same value names
    // under names::key.
    tab.BitBtn3->click();
    EXPECT_EQ(Names(types::key), QStringList({"TXT", "LOG", "CFG", "DIZ", "NFO", "LST", "INI",
                                              "EXC", "DIC", "SCP", ".LST"}));
    EXPECT_EQ(Names(names::key), Names(types::key));
}

// Saving with chExpl and chStart checked writes a classes-root entry for all files and one for
// folders, plus a desktop file for each. Unchecking chExpl and saving again removes only the
// all-files entry and its file; the folder entry stays.
TEST_F(SetupDialogTest, TheContextMenuBoxesWriteTheirEntriesOnSave) {
    TfmSetup& s = Show();
    s.chExpl->click();
    s.chStart->click();
    s.BitBtn1->click();
    EXPECT_EQ(ClassesDefault("\\*\\shell\\Quorvane"), "Загрузить в Quorvane");
    EXPECT_EQ(ClassesDefault("\\*\\shell\\Quorvane\\command"), Exe() + " %1");
    EXPECT_EQ(ClassesDefault("\\directory\\shell\\Quorvane\\command"), Exe());
    EXPECT_TRUE(QFile::exists(home.filePath("data/kio/servicemenus/quorvane-files.desktop")));
    EXPECT_TRUE(QFile::exists(home.filePath("data/file-manager/actions/quorvane-folders.desktop")));
    Reopen();
    EXPECT_TRUE(s.chExpl->isChecked());
    EXPECT_TRUE(s.chStart->isChecked());

    s.chExpl->click();
    s.BitBtn1->click();
    EXPECT_EQ(ClassesDefault("\\*\\shell\\Quorvane"), std::nullopt);
    EXPECT_FALSE(QFile::exists(home.filePath("data/kio/servicemenus/quorvane-files.desktop")));
    EXPECT_EQ(ClassesDefault("\\directory\\shell\\Quorvane\\command"), Exe());
}

} // namespace
