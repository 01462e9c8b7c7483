// The document window's creation: toolbar, menus, the text control.
#include "view/tfmview.h"

#include "about/about_form.h"
#include "document/document_session.h"
#include "help/help_key.h"
#include "help/help_window.h"
#include "richedit/trichedit.h"
#include "settings/setup/setup_host.h"
#include "settings/setup/tfmsetup.h"
#include "view/find_dialog.h"
#include "view/keyboard_layout.h"
#include "view/toolbar_icons.h"
#include "view/window_peers.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The height of the fixed panel above the text that holds the toolbar buttons.
constexpr int kToolbarHeight = 32;
constexpr int kButtonWidth = 24;
// The alignment buttons take three widths, 468 to 540. Bevel8 at 541 and the bullet button at 545
// follow on from that.
constexpr int kAlignLeft = 468; // where the alignment group begins
} // namespace

// The text control and its document session are created first, because every Build step below
// wires itself to them.
TfmView::TfmView(Dialogs& dialogs, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), layouts_(KeyboardLayouts::ForThisSession()),
      arguments_(std::move(arguments)) {
    setObjectName("TfmView");
    setWindowTitle("Ввод текста");
    resize(757, 444);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* panel = new QWidget(central);
    panel->setFixedHeight(kToolbarHeight);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // never widens the window
    column->addWidget(panel);
    RichEdit1 = new TRichEdit(central);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setTabChangesFocus(false);
    // The session is given the text control, so it must be created after RichEdit1.
    doc_ = std::make_unique<TDocumentSession>(*RichEdit1);
    // With a custom policy Qt sends customContextMenuRequested instead of showing its own menu;
    // the connection below pops up PopupMenu1 at that point.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(RichEdit1, 1);
    setCentralWidget(central);

    // The order matters. BuildActions makes mCut, mCopy, mIns and mBack, which the toolbar's
    // shared buttons and the menus use. BuildToolbar makes codeButtons_, which the encoding menu
    // items and DownButt look up.
    BuildActions();
    BuildToolbar(panel);
    BuildMenus();
    ConnectPrinting();
    FollowDocument();
    BuildWindowCommands();
    ConnectHelp();
    connect(RichEdit1, &TRichEdit::Changed, this, &TfmView::RichEdit1Change);
    connect(RichEdit1, &TRichEdit::SelectionChange, this, &TfmView::RichEdit1SelectionChange);
    connect(RichEdit1, &TRichEdit::KeyDown, this, &TfmView::RichEdit1KeyDown);
    connect(RichEdit1, &TRichEdit::KeyUp, this, &TfmView::RichEdit1KeyUp);
    connect(RichEdit1, &TRichEdit::MouseDown, this, &TfmView::RichEdit1MouseDown);
    // Each wheel step scrolls exactly one line in either direction.
    connect(RichEdit1, &TRichEdit::WheelDown, this, [this] { RichEdit1->ScrollLines(1); });
    connect(RichEdit1, &TRichEdit::WheelUp, this, [this] { RichEdit1->ScrollLines(-1); });
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(RichEdit1->mapToGlobal(at)); });

    // FormCreate runs last, because DownButt inside it needs the code buttons and the document
    // session already built.
    FormCreate();
}

// The state's first values, the code page button of code 0.
void TfmView::FormCreate() {
    // With SettingsApplied false, FormShow applies the stored settings on the first showing only.
    // EventsOn stays false until the window has been shown or the command-line file has loaded.
    SettingsApplied = false;
    EventsOn = false;
    Doc().CurrentFile.clear();
    Doc().TempName.clear();
    Doc().TempStale = false;
    DownButt();
    Doc().PendingCaret = 0;
    // -1 means no line is marked, so "Перейти к строке" does nothing and the Search menu disables
    // it.
    MarkedPos = -1;
    DialogsClosed = true;
    FillParamDefault();
    RichEdit1->SetMaxLength(2147483645);
    openDirectory_ = saveDirectory_ = QDir::homePath();
}

// Defined here, where the types held by the unique_ptr members (dialogs, setup, session) are
// complete.
TfmView::~TfmView() = default;

void TfmView::SetKeyboardLayouts(std::unique_ptr<KeyboardLayouts> layouts) {
    // Replaces the layouts taken from ForThisSession in the constructor.
    layouts_ = std::move(layouts);
}

// Traced through the code: six code buttons take 6 to 150, then a gap gives 156; wrap takes 156 to
// 180, then a gap gives 186; new, open and save take 186 to 258, then a gap gives 264; print and
// preview take 264 to 312, then a gap gives 318; the four edit buttons take 318 to 414, then a gap
// gives 420; find and replace take 420 to 468. The last gap would make 474, but kAlignLeft then
// sets x back to 468.
void TfmView::BuildToolbar(QWidget* panel) {
    // Buttons stand at fixed places, as the program always had them: 24 pixels each, a
    // separator of 6 between groups, so that the alignment group begins at 468.
    int x = 6;
    // Places one button at x and moves x on by one width; x is caught by reference, so the order
    // of the calls fixes each position.
    auto place = [&](QToolButton*& b, const char* name) {
        b = new QToolButton(panel);
        b->setObjectName(name);
        b->setIconSize(QSize(20, 20));
        b->setGeometry(x, 4, kButtonWidth, kButtonWidth);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        x += kButtonWidth;
        return b;
    };
    // A button of a command the menus share takes the command's icon, hint and state.
    auto shared = [&](QToolButton*& b, const char* name, QAction* action) {
        // setDefaultAction makes the button follow the action's icon, tooltip and enabled state,
        // so the toolbar and the menus switch together.
        place(b, name)->setDefaultAction(action);
        return b;
    };
    auto button = [&](QToolButton*& b, const char* name, const QIcon& icon, const QString& hint,
                      bool enabled = true) {
        place(b, name);
        b->setIcon(icon);
        b->setToolTip(hint);
        b->setEnabled(enabled);
        return b;
    };
    // A bevel takes an explicit position and does not move x, so the code after each bevel sets x
    // itself.
    auto bevel = [&](const char* name, int at) {
        auto* line = new QFrame(panel);
        line->setObjectName(name);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(at, 4, 3, kButtonWidth);
        return line;
    };
    auto gap = [&] { x += 6; };

    codeButtons_ = new QButtonGroup(this);
    // Button ids equal code numbers, 0 to 5, so CodeButton(code) finds a button by its code; no
    // button has the UTF-8 id.
    codeButtons_->setExclusive(true);
    const struct {
        QToolButton** button;
        const char* name;
        const char* label;
        const char* hint;
    } codes[] = {{&sbDos, "sbDos", "DOS", "Кодировка Dos"},
                 {&sbWin, "sbWin", "WIN", "Кодировка Windows"},
                 {&sbKoi, "sbKoi", "KOI", "Кодировка KOI-8R"},
                 {&sbMac, "sbMac", "MAC", "Кодировка Macintosh"},
                 {&sbIso, "sbIso", "ISO", "Кодировка ISO 8859-5 "},
                 {&sbRtf, "sbRtf", "RTF", "Формат RTF"}};
    for (int code = 0; code < 6; ++code) {
        QToolButton* b = button(*codes[code].button, codes[code].name,
                                MakeCodePageIcon(codes[code].label), codes[code].hint);
        b->setCheckable(true);
        codeButtons_->addButton(b, code);
        // The code is captured by value, so each button reports its own code.
        connect(b, &QToolButton::clicked, this, [this, code] { Encoding(code); });
    }
    gap();
    button(sbWrap, "sbWrap", MakeToolIcon(ToolIcon::Wrap), "Включить перенос строк ")
        ->setCheckable(true);
    gap();
    button(sbNew, "sbNew", MakeToolIcon(ToolIcon::New), "Новый пустой документ");
    button(sbOpen, "sbOpen", MakeToolIcon(ToolIcon::Open), "Открыть новый файл");
    button(sbSave, "sbSave", MakeToolIcon(ToolIcon::Save), "Сохранить текст на диске", false);
    gap();
    button(sbPrint, "sbPrint", MakeToolIcon(ToolIcon::Print), "Напечатать текст", false);
    button(sbPreview, "sbPreview", MakeToolIcon(ToolIcon::Preview), "Предварительный просмотр",
           false);
    gap();
    shared(sbCut, "sbCut", mCut);
    shared(sbCopy, "sbCopy", mCopy);
    shared(sbPaste, "sbPaste", mIns);
    shared(sbBack, "sbBack", mBack);
    gap();
    button(sbFind, "sbFind", MakeToolIcon(ToolIcon::Find), "Поиск подстроки в тексте");
    button(sbRepl, "sbRepl", MakeToolIcon(ToolIcon::Replace), "Замена подстроки в тексте");
    gap();
    auto* align = new QButtonGroup(this);
    // This drops the trailing gap, so the alignment group starts right after the replace button.
    x = kAlignLeft;
    for (auto [b, name, icon, hint] :
         {std::tuple{&sbLeft, "sbLeft", ToolIcon::AlignLeft, "Выравнивание текста влево"},
          std::tuple{&sbCenter, "sbCenter", ToolIcon::AlignCenter, "Выравнивание текста по центру"},
          std::tuple{&sbRight, "sbRight", ToolIcon::AlignRight, "Выравнивание текста вправо"}}) {
        button(*b, name, MakeToolIcon(icon), hint)->setCheckable(true);
        align->addButton(*b);
    }
    // Left alignment starts pressed; the group is exclusive by Qt's default, so only one alignment
    // is down at a time.
    sbLeft->setChecked(true);
    Bevel8 = bevel("Bevel8", 541);
    x = 545;
    button(sbBullet, "sbBullet", MakeToolIcon(ToolIcon::Bullets), "Маркеры абзаца")
        ->setCheckable(true);
    Bevel9 = bevel("Bevel9", 570);
    x = 574;
    button(sbNastr, "sbNastr", MakeToolIcon(ToolIcon::Settings),
           "Вызвать окно настройки и сохранения параметров программы");
    Bevel10 = bevel("Bevel10", 599);

    QFont bold("MS Sans Serif");
    bold.setPixelSize(13);
    bold.setBold(true);
    Label1 = new QLabel(panel);
    Label1->setObjectName("Label1");
    Label1->setToolTip("[номер строки, позиция в строке, длина строки]");
    Label1->setFont(bold);
    Label2 = new QLabel(panel);
    Label2->setObjectName("Label2");
    Label2->setToolTip("Всего строк в тексте");
    Label2->setFont(bold);

    connect(sbNew, &QToolButton::clicked, this, &TfmView::sbNewClick);
    connect(sbOpen, &QToolButton::clicked, this, &TfmView::sbOpenClick);
    connect(sbSave, &QToolButton::clicked, this, &TfmView::sbSaveClick);
    connect(sbFind, &QToolButton::clicked, this, &TfmView::FindDialogOpen);
    connect(sbRepl, &QToolButton::clicked, this, &TfmView::ReplaceDialogOpen);
    connect(sbWrap, &QToolButton::clicked, this, &TfmView::sbWrapClick);
    // The alignment codes are 0 for left, 2 for center and 1 for right; the paragraph menu below
    // uses the same numbers.
    connect(sbLeft, &QToolButton::clicked, this, [this] { AlignText(0); });
    connect(sbCenter, &QToolButton::clicked, this, [this] { AlignText(2); });
    connect(sbRight, &QToolButton::clicked, this, [this] { AlignText(1); });
    connect(sbBullet, &QToolButton::clicked, this, &TfmView::sbBulletClick);
    connect(sbNastr, &QToolButton::clicked, this, &TfmView::sbNastrClick);
}

void TfmView::BuildMenus() {
    QMenuBar* bar = menuBar();
    // An empty key sequence leaves the item without a shortcut. A key written in a caption, such
    // as "(Esc)" or "(Ctrl-F)", is only text and is not bound here.
    auto item = [](QMenu* menu, const QString& caption, bool enabled = true,
                   const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setShortcut(keys);
        a->setEnabled(enabled);
        return a;
    };

    N8 = bar->addMenu("Файл");
    N9 = item(N8, "Новый", true, QKeySequence("Ctrl+N"));
    N10 = item(N8, "Новое окно", true, QKeySequence("Ctrl+W"));
    meClsW = item(N8, "Закрыть окно  (Esc)");
    N8->addSeparator();
    N11 = item(N8, "Открыть", true, QKeySequence("Ctrl+O"));
    meOpenW = item(N8, "Открыть в новом окне...");
    N19 = item(N8, "Сохранить", true, QKeySequence("Ctrl+S"));
    N12 = item(N8, "Сохранить как...");
    N8->addSeparator();
    N5 = item(N8, "Параметры страницы", false);
    mPreview = item(N8, "Предварительный просмотр", false);
    N13 = item(N8, "Печать", false, QKeySequence("Ctrl+P"));
    N8->addSeparator();
    N30 = item(N8, "Выход");
    // This separator comes before the recent-file entries and, like them, starts hidden.
    N43 = N8->addSeparator();
    N43->setVisible(false);
    for (int n = 0; n < RecentFiles::kEntries; ++n) {
        FileItems[size_t(n)] = item(N8, QString());
        FileItems[size_t(n)]->setObjectName(QString("File%1").arg(n + 1));
        FileItems[size_t(n)]->setVisible(false);
        // FileClick takes 1-based numbers, so entry n calls FileClick(n + 1).
        connect(FileItems[size_t(n)], &QAction::triggered, this, [this, n] { FileClick(n + 1); });
    }
    connect(N8, &QMenu::aboutToShow, this, &TfmView::N8Click);
    connect(N9, &QAction::triggered, this, &TfmView::sbNewClick);
    connect(N11, &QAction::triggered, this, &TfmView::sbOpenClick);
    connect(N19, &QAction::triggered, this, &TfmView::N19Click);
    connect(N12, &QAction::triggered, this, &TfmView::N12Click);

    N14 = bar->addMenu("Редактирование");
    // These actions are the same objects the toolbar buttons use, so one enabled state drives
    // both.
    N14->addAction(mBack);
    N14->addSeparator();
    N14->addAction(mCut);
    N14->addAction(mCopy);
    N14->addAction(mIns);
    mInsF = item(N14, "Вставить+шрифт");
    N14->addSeparator();
    mCutStr = item(N14, "Удалить строку (Ctrl-Y)");
    N16 = item(N14, "Выделить все", true, QKeySequence("Ctrl+A"));
    connect(N14, &QMenu::aboutToShow, this, &TfmView::N14Click);
    // "Вставить+шрифт" calls PasteFromClipboard directly, while the popup menu's plain paste goes
    // through PasteText.
    connect(mInsF, &QAction::triggered, this, [this] { RichEdit1->PasteFromClipboard(); });
    connect(mCutStr, &QAction::triggered, this, &TfmView::DeleteLine);
    connect(N16, &QAction::triggered, this, [this] { RichEdit1->SelectAll(); });

    N20 = bar->addMenu("Поиск");
    N21 = item(N20, "Найти  (Ctrl-F)");
    N23 = item(N20, "Заменить (Ctrl-R)");
    N22 = item(N20, "Найти следующее (F3)");
    N32 = item(N20, "Заменить следующее (F4)");
    N20->addSeparator();
    N24 = item(N20, "Запомнить строку", true, QKeySequence("Ctrl+L"));
    N25 = item(N20, "Перейти к строке", true, QKeySequence("Ctrl+G"));
    connect(N20, &QMenu::aboutToShow, this, &TfmView::N20Click);
    connect(N21, &QAction::triggered, this, &TfmView::FindDialogOpen);
    connect(N23, &QAction::triggered, this, &TfmView::ReplaceDialogOpen);
    connect(N22, &QAction::triggered, this, &TfmView::FindNext);
    connect(N32, &QAction::triggered, this, &TfmView::ReplaceNext);
    // The mark is a character offset from SelStart, not a line number; going to it moves the caret
    // there and scrolls it into view.
    connect(N24, &QAction::triggered, this, [this] { MarkedPos = RichEdit1->SelStart(); });
    connect(N25, &QAction::triggered, this, [this] {
        if (MarkedPos < 0) return;
        RichEdit1->SetSelStart(MarkedPos);
        RichEdit1->ScrollToCaret();
    });

    N26 = bar->addMenu("Параметры");
    N27 = item(N26, "Выбор цвета фона");
    N28 = item(N26, "Выбор шрифта (Shift-F10)");
    N33 = N26->addMenu("Кодировка");
    auto* codeGroup = new QActionGroup(this);
    codeGroup->setExclusive(true);
    // The order must follow the code numbers, because each action is stored through items[code].
    QAction** items[] = {&mDos, &mWin, &mKoi, &mMac, &mIso, &mRtf, &mUtf8};
    for (int code = 0; code < kRusCodeCount; ++code) {
        // UTF-8 has no button (the toolbar's places are taken): its key shows in the menu.
        QAction* a = item(N33, QString(RusCodeCaption(code)) + (code == rcUtf8 ? "\tCtrl+7" : ""));
        a->setCheckable(true);
        codeGroup->addAction(a);
        *items[code] = a;
        // The action group and the button group are separate, so a menu choice presses the
        // matching button by hand. For UTF-8, CodeButton returns null and no button changes.
        connect(a, &QAction::triggered, this, [this, code] {
            if (QToolButton* b = CodeButton(code)) b->setChecked(true);
            Encoding(code);
        });
    }
    connect(N33, &QMenu::aboutToShow, this, &TfmView::N33Click);
    BuildCodePageExtras();
    N45 = N26->addMenu("Параметры абзаца");
    N47 = item(N45, "Влево");
    N48 = item(N45, "В центр");
    N49 = item(N45, "Вправо");
    N45->addSeparator();
    N50 = item(N45, "Маркеры");
    for (QAction* a : {N47, N48, N49, N50}) a->setCheckable(true);
    connect(N45, &QMenu::aboutToShow, this, &TfmView::N45Click);
    connect(N47, &QAction::triggered, this, [this] { AlignText(0); });
    connect(N48, &QAction::triggered, this, [this] { AlignText(2); });
    connect(N49, &QAction::triggered, this, [this] { AlignText(1); });
    connect(N50, &QAction::triggered, this, &TfmView::N50Click);
    N29 = item(N26, "Сохранить");
    connect(N29, &QAction::triggered, this, &TfmView::N29Click);
    N26->addSeparator();
    meDefault = item(N26, "Экран по умолчанию");
    // The saved screens are items 1 to 5, and ChangeScreen(0) belongs to "Экран по умолчанию".
    for (int n = 0; n < 5; ++n) {
        mmSaved[size_t(n)] = item(N26, QString("Сохраненный экран %1").arg(n + 1), false);
        connect(mmSaved[size_t(n)], &QAction::triggered, this, [this, n] { ChangeScreen(n + 1); });
    }
    // Opening the Параметры menu rereads the slots. That also updates the popup menu's
    // saved-screen items, which SavedScrRead enables too.
    connect(N26, &QMenu::aboutToShow, this, &TfmView::SavedScrRead);
    connect(N27, &QAction::triggered, this, &TfmView::meColorClick);
    connect(N28, &QAction::triggered, this, &TfmView::meFontClick);
    connect(meDefault, &QAction::triggered, this, [this] { ChangeScreen(0); });

    meWnd = bar->addMenu("Окно");
    N15 = item(meWnd, "Новое окно");
    N6 = meWnd->addSeparator();

    N34 = bar->addMenu("Помощь");
    N35 = item(N34, "Содержание");
    N36 = item(N34, "О программе");
    WWW1 = item(N34, "WWW страница");
    N18 = item(N34, "Письмо автору");

    PopupMenu1 = new QMenu(this);
    N1 = item(PopupMenu1, "Выделить все (Ctrl-A)");
    // N2 and N3 are the shared copy and cut actions, so the popup menu follows their state as
    // well.
    N2 = mCopy;
    PopupMenu1->addAction(N2);
    N3 = mCut;
    PopupMenu1->addAction(N3);
    N4 = item(PopupMenu1, "Вставить (Ctrl-V)");
    N7 = item(PopupMenu1, "Вставить+шрифт");
    mpDelStr = item(PopupMenu1, "Удалить строку (Ctrl-Y)");
    PopupMenu1->addSeparator();
    meColor = item(PopupMenu1, "Выбор цвета фона");
    meFont = item(PopupMenu1, "Выбор шрифта (Shift-F10)");
    PopupMenu1->addSeparator();
    N44 = item(PopupMenu1, "Экран по умолчанию");
    for (int n = 0; n < 5; ++n) {
        pmSaved[size_t(n)] = item(PopupMenu1, QString("Сохраненный экран %1").arg(n + 1), false);
        connect(pmSaved[size_t(n)], &QAction::triggered, this, [this, n] { ChangeScreen(n + 1); });
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfmView::PopupMenu1Popup);
    connect(N1, &QAction::triggered, this, [this] { RichEdit1->SelectAll(); });
    connect(N4, &QAction::triggered, this, &TfmView::PasteText);
    connect(N7, &QAction::triggered, this, [this] { RichEdit1->PasteFromClipboard(); });
    connect(mpDelStr, &QAction::triggered, this, &TfmView::DeleteLine);
    connect(meColor, &QAction::triggered, this, &TfmView::meColorClick);
    connect(meFont, &QAction::triggered, this, &TfmView::meFontClick);
    connect(N44, &QAction::triggered, this, [this] { ChangeScreen(0); });
}

QToolButton* TfmView::CodeButton(int code) const {
    // This returns nullptr for a code with no button, since QButtonGroup::button gives null for an
    // unknown id.
    return qobject_cast<QToolButton*>(codeButtons_->button(code));
}

QAction* TfmView::CodeItem(int code) const {
    const std::array<QAction*, kRusCodeCount> items{mDos, mWin, mKoi, mMac, mIso, mRtf, mUtf8};
    // An invalid code gives nullptr rather than an out-of-range index.
    return IsValidRusCode(code) ? items[size_t(code)] : nullptr;
}

void TfmView::DownButt() {
    const int code = Doc().CurrentCode;
    // Checking a button in the exclusive group releases whichever button was down before.
    if (QToolButton* b = IsValidRusCode(code) ? CodeButton(code) : nullptr) {
        b->setChecked(true);
    } else if (QAbstractButton* checked =
                   code == rcUtf8 ? codeButtons_->checkedButton() : nullptr) {
        // UTF-8 has no button: none is down.
        codeButtons_->setExclusive(false);
        checked->setChecked(false);
        codeButtons_->setExclusive(true);
    }
    ShowFileFormat();
}

void TfmView::N33Click() {
    for (int code = 0; code < kRusCodeCount; ++code) {
        const QToolButton* b = CodeButton(code);
        // An item whose code has a button copies that button's enabled and checked state. The
        // UTF-8 item, which has no button, is always enabled and is checked by CurrentCode.
        CodeItem(code)->setEnabled(!b || b->isEnabled());
        CodeItem(code)->setChecked(b ? b->isChecked() : Doc().CurrentCode == code);
    }
}

// The text is laid out across the control's whole contents rectangle, so this must run again after
// every resize.
void TfmView::SetRect() { RichEdit1->SetFormattingRect(RichEdit1->contentsRect()); }

void TfmView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    SetRect();
    // The line counts are recomputed only with wrap on, because only wrapped lines change when the
    // width changes; the caret position is refreshed in every case.
    if (sbWrap->isChecked()) {
        StrCount();
        AllStrCount();
    }
    PosCounts();
}
