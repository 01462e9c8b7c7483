// The document window's creation: toolbar, menus, the text control.
#include "view/tfmview.h"

#include "richedit/trichedit.h"
#include "view/toolbar_icons.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kToolbarHeight = 32;
constexpr int kButtonSize = 25;
} // namespace

TfmView::TfmView(Dialogs& dialogs, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), arguments_(std::move(arguments)) {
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
    RichEdit1->StreamConverter = TConv::Factory(Conv);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(RichEdit1, 1);
    setCentralWidget(central);

    BuildToolbar(panel);
    BuildMenus();
    connect(RichEdit1, &TRichEdit::Changed, this, &TfmView::RichEdit1Change);
    connect(RichEdit1, &TRichEdit::SelectionChange, this, [this] {
        if (EventsOn) StrCount();
    });
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(RichEdit1->mapToGlobal(at)); });

    // Creation: the state's first values, the code page button of code 0.
    SettingsApplied = false;
    EventsOn = false;
    CurrentFile.clear();
    TempName.clear();
    TempStale = false;
    DownButt();
    PendingCaret = 0;
    RichEdit1->SetMaxLength(2147483645);
    openDirectory_ = saveDirectory_ = QDir::homePath();
}

TfmView::~TfmView() = default;

void TfmView::BuildToolbar(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(0);
    auto button = [&](QToolButton*& b, const char* name, const QIcon& icon, const QString& hint,
                      bool enabled = true) {
        b = new QToolButton(panel);
        b->setObjectName(name);
        b->setIcon(icon);
        b->setIconSize(QSize(22, 22));
        b->setFixedSize(kButtonSize, kButtonSize);
        b->setAutoRaise(true);
        b->setToolTip(hint);
        b->setEnabled(enabled);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    auto gap = [&] { row->addSpacing(6); };

    codeButtons_ = new QButtonGroup(this);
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
        connect(b, &QToolButton::clicked, this, [this, code] { Encoding(code); });
    }
    gap();
    button(sbWrap, "sbWrap", MakeToolIcon(ToolIcon::Wrap), "Включить перенос строк ", false)
        ->setCheckable(true);
    gap();
    button(sbNew, "sbNew", MakeToolIcon(ToolIcon::New), "Новый пустой документ");
    button(sbOpen, "sbOpen", MakeToolIcon(ToolIcon::Open), "Открыть новый файл");
    button(sbSave, "sbSave", MakeToolIcon(ToolIcon::Save), "Сохранить текст на диске", false);
    gap();
    button(sbPrint, "sbPrint", MakeToolIcon(ToolIcon::Print), "Напечатать текст", false);
    button(sbPreview, "sbPreview", MakeToolIcon(ToolIcon::Preview), "Предварительный просмотр", false);
    gap();
    button(sbCut, "sbCut", MakeToolIcon(ToolIcon::Cut), "Вырезать текст", false);
    button(sbCopy, "sbCopy", MakeToolIcon(ToolIcon::Copy), "Копировать текст", false);
    button(sbPaste, "sbPaste", MakeToolIcon(ToolIcon::Paste), "Вставить текст", false);
    button(sbBack, "sbBack", MakeToolIcon(ToolIcon::Undo), "Отменить последнее изменение", false);
    gap();
    button(sbFind, "sbFind", MakeToolIcon(ToolIcon::Find), "Поиск подстроки в тексте", false);
    button(sbRepl, "sbRepl", MakeToolIcon(ToolIcon::Replace), "Замена подстроки в тексте", false);
    gap();
    auto* align = new QButtonGroup(this);
    for (auto [b, name, icon, hint] :
         {std::tuple{&sbLeft, "sbLeft", ToolIcon::AlignLeft, "Выравнивание текста влево"},
          std::tuple{&sbCenter, "sbCenter", ToolIcon::AlignCenter, "Выравнивание текста по центру"},
          std::tuple{&sbRight, "sbRight", ToolIcon::AlignRight, "Выравнивание текста вправо"}}) {
        button(*b, name, MakeToolIcon(icon), hint, false)->setCheckable(true);
        align->addButton(*b);
    }
    sbLeft->setChecked(true);
    button(sbBullet, "sbBullet", MakeToolIcon(ToolIcon::Bullets), "Маркеры абзаца", false)
        ->setCheckable(true);
    gap();
    button(sbNastr, "sbNastr", MakeToolIcon(ToolIcon::Settings),
           "Вызвать окно настройки и сохранения параметров программы", false);
    row->addSpacing(12);

    QFont bold("MS Sans Serif");
    bold.setPixelSize(13);
    bold.setBold(true);
    Label1 = new QLabel(panel);
    Label1->setObjectName("Label1");
    Label1->setToolTip("[номер строки, позиция в строке, длина строки]");
    Label1->setFont(bold);
    Label1->setMinimumWidth(125);
    Label2 = new QLabel(panel);
    Label2->setObjectName("Label2");
    Label2->setToolTip("Всего строк в тексте");
    Label2->setFont(bold);
    row->addWidget(Label1);
    row->addSpacing(5);
    row->addWidget(Label2);
    row->addStretch(1);

    connect(sbNew, &QToolButton::clicked, this, &TfmView::sbNewClick);
    connect(sbOpen, &QToolButton::clicked, this, &TfmView::sbOpenClick);
    connect(sbSave, &QToolButton::clicked, this, &TfmView::sbSaveClick);
    connect(sbBack, &QToolButton::clicked, this, [this] { RichEdit1->Undo(); });
}

void TfmView::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const QString& caption, bool enabled = false,
                   const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setShortcut(keys);
        a->setEnabled(enabled);
        return a;
    };

    N8 = bar->addMenu("Файл");
    N9 = item(N8, "Новый", true, QKeySequence("Ctrl+N"));
    N10 = item(N8, "Новое окно", false, QKeySequence("Ctrl+W"));
    meClsW = item(N8, "Закрыть окно  (Esc)", true);
    N8->addSeparator();
    N11 = item(N8, "Открыть", true, QKeySequence("Ctrl+O"));
    meOpenW = item(N8, "Открыть в новом окне...");
    N19 = item(N8, "Сохранить", true, QKeySequence("Ctrl+S"));
    N12 = item(N8, "Сохранить как...", true);
    N8->addSeparator();
    N5 = item(N8, "Параметры страницы");
    mPreview = item(N8, "Предварительный просмотр");
    N13 = item(N8, "Печать", false, QKeySequence("Ctrl+P"));
    N8->addSeparator();
    N30 = item(N8, "Выход");
    N43 = N8->addSeparator();
    N43->setVisible(false);
    for (int n = 0; n < RecentFiles::kEntries; ++n) {
        FileItems[size_t(n)] = item(N8, QString(), true);
        FileItems[size_t(n)]->setObjectName(QString("File%1").arg(n + 1));
        FileItems[size_t(n)]->setVisible(false);
        connect(FileItems[size_t(n)], &QAction::triggered, this, [this, n] { FileClick(n + 1); });
    }
    connect(N8, &QMenu::aboutToShow, this, &TfmView::N8Click);
    connect(N9, &QAction::triggered, this, &TfmView::sbNewClick);
    connect(meClsW, &QAction::triggered, this, &QWidget::close);
    connect(N11, &QAction::triggered, this, &TfmView::sbOpenClick);
    connect(N19, &QAction::triggered, this, &TfmView::QuickSave);
    connect(N12, &QAction::triggered, this, &TfmView::N12Click);

    N14 = bar->addMenu("Редактирование");
    item(N14, "Отмена (Ctrl-Z)");
    item(N14, "Вырезать (Ctrl-X)");
    item(N14, "Копировать (Ctrl-C)");
    item(N14, "Вставить  (Ctrl-V)");
    item(N14, "Вставить+шрифт");
    item(N14, "Удалить строку (Ctrl-Y)");
    N14->addSeparator();
    item(N14, "Выделить все", false, QKeySequence("Ctrl+A"));

    N20 = bar->addMenu("Поиск");
    item(N20, "Найти  (Ctrl-F)");
    item(N20, "Заменить (Ctrl-R)");
    item(N20, "Найти следующее (F3)");
    item(N20, "Заменить следующее (F4)");
    N20->addSeparator();
    item(N20, "Запомнить строку", false, QKeySequence("Ctrl+L"));
    item(N20, "Перейти к строке", false, QKeySequence("Ctrl+G"));

    N26 = bar->addMenu("Параметры");
    item(N26, "Выбор цвета фона");
    item(N26, "Выбор шрифта (Shift-F10)");
    N33 = N26->addMenu("Кодировка");
    auto* codeGroup = new QActionGroup(this);
    codeGroup->setExclusive(true);
    const char* captions[] = {"DOS-866", "WIN-1251", "KOI-8R", "Macintosh", "ISO 8859-5", "RTF"};
    QAction** items[] = {&mDos, &mWin, &mKoi, &mMac, &mIso, &mRtf};
    for (int code = 0; code < 6; ++code) {
        QAction* a = item(N33, captions[code], true);
        a->setCheckable(true);
        codeGroup->addAction(a);
        *items[code] = a;
        connect(a, &QAction::triggered, this, [this, code] {
            CodeButton(code)->setChecked(true);
            Encoding(code);
        });
    }
    connect(N33, &QMenu::aboutToShow, this, &TfmView::N33Click);
    N45 = N26->addMenu("Параметры абзаца");
    N45->setEnabled(false);
    item(N45, "Влево");
    item(N45, "В центр");
    item(N45, "Вправо");
    N45->addSeparator();
    item(N45, "Маркеры");
    item(N26, "Сохранить");
    N26->addSeparator();
    item(N26, "Экран по умолчанию");
    for (int n = 1; n <= 5; ++n) item(N26, QString("Сохраненный экран %1").arg(n));

    meWnd = bar->addMenu("Окно");
    item(meWnd, "Новое окно");
    meWnd->addSeparator();

    N34 = bar->addMenu("Помощь");
    item(N34, "Содержание");
    item(N34, "О программе");
    item(N34, "WWW страница");
    item(N34, "Письмо автору");

    PopupMenu1 = new QMenu(this);
    item(PopupMenu1, "Выделить все (Ctrl-A)");
    item(PopupMenu1, "Копировать (Ctrl-C)");
    item(PopupMenu1, "Вырезать (Ctrl-X)");
    item(PopupMenu1, "Вставить (Ctrl-V)");
    item(PopupMenu1, "Вставить+шрифт");
    item(PopupMenu1, "Удалить строку (Ctrl-Y)");
    PopupMenu1->addSeparator();
    item(PopupMenu1, "Выбор цвета фона");
    item(PopupMenu1, "Выбор шрифта (Shift-F10)");
    PopupMenu1->addSeparator();
    item(PopupMenu1, "Экран по умолчанию");
    for (int n = 1; n <= 5; ++n) item(PopupMenu1, QString("Сохраненный экран %1").arg(n));
}

QToolButton* TfmView::CodeButton(int code) const {
    return qobject_cast<QToolButton*>(codeButtons_->button(code));
}

QAction* TfmView::CodeItem(int code) const {
    const std::array<QAction*, 6> items{mDos, mWin, mKoi, mMac, mIso, mRtf};
    return code >= 0 && code < 6 ? items[size_t(code)] : nullptr;
}

void TfmView::DownButt() {
    if (QToolButton* b = IsValidRusCode(CurrentCode) ? CodeButton(CurrentCode) : nullptr)
        b->setChecked(true);
}

void TfmView::N33Click() {
    for (int code = 0; code < 6; ++code) {
        CodeItem(code)->setEnabled(CodeButton(code)->isEnabled());
        CodeItem(code)->setChecked(CodeButton(code)->isChecked());
    }
}

// ---- Status line ----

void TfmView::StrCount() {
    const int line = RichEdit1->LineFromChar(-1);
    const int start = RichEdit1->LineIndex(line);
    Label1->setText(QString("[ %1  %2  %3 ]")
                        .arg(line + 1)
                        .arg(RichEdit1->SelStart() - start + 1)
                        .arg(RichEdit1->LineLength(line)));
}

void TfmView::AllStrCount() {
    int lines = RichEdit1->LineCount();
    if (lines > 0 && RichEdit1->LineLength(lines - 1) == 0) --lines;
    Label2->setText(QString::number(lines));
}

void TfmView::SetRect() { RichEdit1->SetFormattingRect(RichEdit1->contentsRect()); }

void TfmView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    SetRect();
}
