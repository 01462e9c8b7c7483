/*
 * Builds the settings dialog's three tabs, wires their buttons, and moves values between the
 * controls and the store. Each show runs LoadFromReg to fill every control, then FormActivate to
 * bring the first tab to the front; the file-types tab is built in its own class and calls back
 * into FollowDesktop after it saves. The appearance and printing buttons go through the
 * setup_store functions, catching ERegistryException and reporting it through the host's Error box
 * so nothing escapes the click. The event override tracks activations to decide when the first tab
 * returns to the front.
 */
#include "settings/setup/tfmsetup.h"

#include "settings/setup/file_types_tab.h"
#include "settings/setup/setup_host.h"
#include "settings/setup/setup_icons.h"
#include "settings/tregistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The explanatory note at the top of the appearance and printing tabs: word-wrapped, with blue
// bold text set through a style sheet.
QLabel* BlueNote(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet("QLabel { color: #0000FF; font-weight: bold; }");
    return label;
}

// Check and Button differ only in the widget they create: each gets an object name and a tooltip,
// and an empty hint leaves it without one.
QCheckBox* Check(const char* name, const QString& caption, const QString& hint, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

QPushButton* Button(const char* name, const QString& caption, const QString& hint,
                    QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

// A captioned group of radio buttons laid out in `columns`, ids in item order.
QGroupBox* RadioGroup(const char* name, const QString& caption, const QStringList& items,
                      int columns, const QString& hint, QButtonGroup*& group, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Rows rounded up so every item fits; e.g. the six code pages in 3 columns give 2 rows, and
    // "ISO 8859-5" (i = 4) lands at row 4 % 2 = 0, column 4 / 2 = 2. Three items in 3 columns give
    // 1 row, one item per column.
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        // The id is the item's index, so checkedId() reads directly as the 0-based value held in
        // AppearanceChoice and PageChoice.
        group->addButton(radio, i);
        grid->addWidget(radio, i % rows, i / rows); // filled column by column
    }
    return box;
}

// An id with no button, such as -1 or one past the last item, checks nothing and leaves the
// group's current selection in place.
void CheckId(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

// The leading stretch pushes the buttons to the right edge of the row.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

} // namespace

// desktop_ is given associations_, which is already built because it is declared before desktop_
// in the class; swapping the two members would hand it an unconstructed object.
TfmSetup::TfmSetup(SetupHost& host, QString exe, QWidget* parent)
    : QDialog(parent), host_(host), associations_(std::move(exe)), desktop_(associations_) {
    setObjectName("fmSetup");
    setWindowTitle("Сохранение в реестре параметров программы ");
    // Title and close button only, with no minimise or maximise, and a fixed-size hint to match
    // setFixedSize below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Where MS Sans Serif is missing, a face of its width rather than fontconfig's wide default.
    QFont face;
    face.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
    face.setPixelSize(11);
    setFont(face);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The Build functions and FileTypesTab's constructor set the button pointers, so they must run
    // before the connects below use them.
    TabSheet1 = BuildAppearance();
    TabSheet2 = new FileTypesTab(host_, associations_, PageControl1);
    // The file-types tab shows the returned list as an error after its own save.
    TabSheet2->afterSave = [this] { return FollowDesktop(); };
    TabSheet3 = BuildPrinting();
    // The tab order here (0 appearance, 1 file types, 2 printing) is the index DefaultButtonOfTab
    // relies on.
    PageControl1->addTab(TabSheet1, MakeSetupIcon(SetupIcon::Appearance), "Внешний вид");
    PageControl1->addTab(TabSheet2, MakeSetupIcon(SetupIcon::FileTypes), "Типы файлов");
    PageControl1->addTab(TabSheet3, MakeSetupIcon(SetupIcon::Printing), "Печать текста");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    setFixedSize(536, 302);

    // currentChanged passes the new tab's index, which DefaultButtonOfTab takes as its argument.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfmSetup::DefaultButtonOfTab);
    // Every Close button ends the dialog through reject.
    for (QPushButton* close : {BitBtn2, BitBtn9, TabSheet2->BitBtn4})
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(TabSheet2, &FileTypesTab::CloseRequested, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmSetup::BitBtn1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TfmSetup::BitBtn6Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TfmSetup::BitBtn8Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TfmSetup::BitBtn10Click);
    // toggled keeps the numbering details enabled in step with the box as the user clicks it.
    connect(cbNum, &QCheckBox::toggled, this, &TfmSetup::EnabledItems);
    // The currentChanged for the first added tab fired before the connect above, so the default
    // button is set here by hand.
    DefaultButtonOfTab(0);
}

TfmSetup::~TfmSetup() = default;

QWidget* TfmSetup::BuildAppearance() {
    auto* tab = new QWidget(this);
    Label1 = BlueNote("    В реестре будут сохранены  текущие параметры шрифта, цвет фона, кодовая "
                      "страница и режим просмотра.",
                      "Label1", tab);
    // Item order fixes the ids 0 … 5 that are stored as the code page and clamped to on loading.
    RadioGroup1 = RadioGroup("RadioGroup1", "Кодовая страница по умолчанию",
                             {"MS-DOS", "Windows", "KOI-8R", "Macintosh", "ISO 8859-5", "RTF"}, 3,
                             "Отметьте кодовую страницу", codeGroup_, tab);
    RadioGroup2 = RadioGroup("RadioGroup2", "Режим просмотра", {"Полноэкранный", "Оконный"}, 1,
                             "Отметьте режим просмотра", windowGroup_, tab);
    GroupBox1 = new QGroupBox("Дополнительные настройки", tab);
    GroupBox1->setObjectName("GroupBox1");
    chWrap = Check("chWrap", "Перенос строк по правой границе окна",
                   "Включить или выключить перенос строк", GroupBox1);
    chKbd =
        Check("chKbd", "Автоматическое переключение языка",
              "Включить или выключить переключение клавиатуры при навигации по тексту", GroupBox1);
    chPDos = Check("chPDos", "Поддержка псевдографики в кодировке DOS",
                   "Включить или выключить преобразование символов псевдографики в кодировке DOS",
                   GroupBox1);
    chButt = Check("chButt", "Показывать кнопки выравнивания текста",
                   "Отображать на панели кнопки для управления выравниванием абзаца", GroupBox1);
    auto* extra = new QGridLayout(GroupBox1);
    extra->setContentsMargins(6, 2, 6, 2);
    extra->setVerticalSpacing(0);
    extra->addWidget(chWrap, 0, 0);
    extra->addWidget(chKbd, 1, 0);
    // Two columns of switches, filled row by row: wrap and keyboard on the left, pseudographics
    // and alignment buttons on the right.
    extra->addWidget(chPDos, 0, 1);
    extra->addWidget(chButt, 1, 1);
    GroupBox3 = new QGroupBox(tab);
    GroupBox3->setObjectName("GroupBox3");
    chExpl = Check("chExpl", "Добавить программу в контекстное меню  проводника",
                   "Добавить или убрать пункт в контекстном меню проводника", GroupBox3);
    chStart = Check("chStart", "Добавить программу в контекстное меню \"Пуск\"",
                    "Добавить или убрать пункт в контекстном меню кнопки \"Пуск\"", GroupBox3);
    auto* shell = new QVBoxLayout(GroupBox3);
    shell->setContentsMargins(6, 2, 6, 2);
    shell->setSpacing(0);
    shell->addWidget(chExpl);
    shell->addWidget(chStart);
    BitBtn1 = Button("BitBtn1", "&Сохранить",
                     "Записать текущий фон, шрифт и т.д. как настройки по умолчанию", tab);
    BitBtn6 = Button("BitBtn6", "&Очистить", "Удалить из реестра настройки внешнего вида", tab);
    BitBtn2 = Button("BitBtn2", "&Закрыть", "Закрыть окно настройки", tab);

    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(RadioGroup1, 1, 0);
    grid->addWidget(RadioGroup2, 1, 1);
    grid->addWidget(GroupBox1, 2, 0, 1, 2);
    grid->addWidget(GroupBox3, 3, 0, 1, 2);
    grid->addLayout(ButtonRow({BitBtn1, BitBtn6, BitBtn2}), 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    return tab;
}

QWidget* TfmSetup::BuildPrinting() {
    auto* tab = new QWidget(this);
    Label5 = BlueNote("    В реестре будут сохранены параметры нумерации страниц и окаймления "
                      "при печати текста.",
                      "Label5", tab);
    cbNum = Check("cbNum", "Печатать номер на каждой странице",
                  "Включить или выключить печать номеров страниц", tab);
    Label6 = new QLabel("Начать с", tab);
    Label6->setObjectName("Label6");
    spFNum = new QSpinBox(tab);
    spFNum->setObjectName("spFNum");
    // The same bounds LoadPageChoice clamps a stored start page to, so a loaded value always fits
    // the box.
    spFNum->setRange(kFirstPageMin, kFirstPageMax);
    spFNum->setToolTip("Введите начальный номер страницы");
    Label6->setBuddy(spFNum);
    cbFirst = Check("cbFirst", "Номер на первой странице",
                    "Включить или выключить печать номера на начальной странице", tab);
    // Ids 0 top and 1 bottom, matching PageChoice::position.
    RadioGroup3 = RadioGroup("RadioGroup3", "Положение", {"Вверху страницы", "Внизу страницы"}, 1,
                             "Выберите расположение номеров страниц", positionGroup_, tab);
    // Three items in three columns give a single row; ids 0 left, 1 centre, 2 right.
    RadioGroup4 = RadioGroup("RadioGroup4", "Выравнивание", {"Слева", "В центре", "Справа"}, 3,
                             "Выберите расположение номеров страниц", allignGroup_, tab);
    GroupBox2 = new QGroupBox("Окаймление", tab);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setToolTip("Отметьте типы окаймления страниц");
    cbTop = Check("cbTop", "Верх", {}, GroupBox2);
    cbBottom = Check("cbBottom", "Низ", {}, GroupBox2);
    cbLeft = Check("cbLeft", "Слева", {}, GroupBox2);
    cbRight = Check("cbRight", "Справа", {}, GroupBox2);
    auto* borders = new QGridLayout(GroupBox2);
    borders->setContentsMargins(6, 2, 6, 2);
    borders->addWidget(cbTop, 0, 0);
    borders->addWidget(cbBottom, 1, 0);
    borders->addWidget(cbLeft, 0, 1);
    borders->addWidget(cbRight, 1, 1);
    cbWhite = Check("cbWhite", "Черно-белый принтер",
                    "Устанавливать перед печатью черный цвет шрифта", tab);
    BitBtn8 = Button("BitBtn8", "Сохранить", "Сохранить изменения в реестре", tab);
    BitBtn10 = Button("BitBtn10", "Отступы", "Настроить отступы и ориентацию бумаги", tab);
    BitBtn9 = Button("BitBtn9", "Закрыть", "Закрыть окно настройки", tab);

    auto* start = new QHBoxLayout;
    start->addWidget(Label6);
    start->addWidget(spFNum, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(cbNum);
    left->addLayout(start);
    left->addWidget(cbFirst);
    left->addWidget(RadioGroup3);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(RadioGroup4);
    right->addWidget(GroupBox2);
    right->addWidget(cbWhite);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* page = new QVBoxLayout(tab);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(2);
    page->addWidget(Label5);
    page->addLayout(columns, 1);
    page->addLayout(ButtonRow({BitBtn8, BitBtn10, BitBtn9}));
    return tab;
}

// Enter presses the Save button of the tab in front.
void TfmSetup::DefaultButtonOfTab(int tab) {
    // Indexed by tab position, so only the front tab's Save is the default; this order must follow
    // the addTab order in the constructor.
    QPushButton* saves[] = {BitBtn1, TabSheet2->BitBtn3, BitBtn8};
    for (int i = 0; i < 3; ++i) saves[i]->setDefault(i == tab);
}

AppearanceChoice TfmSetup::Appearance() const {
    AppearanceChoice c;
    // checkedId() is -1 while no radio in the group is checked.
    c.code = codeGroup_->checkedId();
    c.window = windowGroup_->checkedId();
    c.wrap = chWrap->isChecked();
    c.kbdPara = chKbd->isChecked();
    c.pdos = chPDos->isChecked();
    c.alignButtons = chButt->isChecked();
    return c;
}

// A code or window value with no matching radio leaves that group as it was, through CheckId.
void TfmSetup::SetAppearance(const AppearanceChoice& c) {
    CheckId(codeGroup_, c.code);
    CheckId(windowGroup_, c.window);
    chWrap->setChecked(c.wrap);
    chKbd->setChecked(c.kbdPara);
    chPDos->setChecked(c.pdos);
    chButt->setChecked(c.alignButtons);
}

PageChoice TfmSetup::Pages() const {
    PageChoice c;
    c.printN = cbNum->isChecked();
    c.firstPageN = cbFirst->isChecked();
    c.beginN = spFNum->value();
    c.position = positionGroup_->checkedId();
    c.allign = allignGroup_->checkedId();
    c.topBorder = cbTop->isChecked();
    c.bottomBorder = cbBottom->isChecked();
    c.leftBorder = cbLeft->isChecked();
    c.rightBorder = cbRight->isChecked();
    c.blackWhite = cbWhite->isChecked();
    return c;
}

void TfmSetup::SetPages(const PageChoice& c) {
    cbNum->setChecked(c.printN);
    cbFirst->setChecked(c.firstPageN);
    // QSpinBox::setValue pulls a value outside spFNum's range to its nearest bound.
    spFNum->setValue(c.beginN);
    CheckId(positionGroup_, c.position);
    CheckId(allignGroup_, c.allign);
    cbTop->setChecked(c.topBorder);
    cbBottom->setChecked(c.bottomBorder);
    cbLeft->setChecked(c.leftBorder);
    cbRight->setChecked(c.rightBorder);
    cbWhite->setChecked(c.blackWhite);
}

void TfmSetup::LoadFromReg() {
    // A registry error stops the remaining loads; the controls after the failing step keep
    // whatever they showed before.
    try {
        TabSheet2->InitExt();
        chExpl->setChecked(associations_.AllFilesEntryPresent());
        chStart->setChecked(associations_.FolderEntryPresent());
        SetAppearance(LoadAppearanceChoice(host_.Look()));
        SetPages(LoadPageChoice());
    } catch (const ERegistryException& e) {
        host_.Error(this, e.Message());
    }
    // Runs even after an error, so the enabled state always matches cbNum's tick.
    EnabledItems();
}

// Only the numbering details follow cbNum; the borders and the black-and-white box stay enabled.
void TfmSetup::EnabledItems() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{spFNum, Label6, cbFirst, RadioGroup3, RadioGroup4})
        w->setEnabled(cbNum->isChecked());
}

void TfmSetup::FormActivate() {
    PageControl1->setCurrentIndex(0);
    // The file-types tab then clears its command line and turns off its buttons.
    TabSheet2->FormActivate();
}

void TfmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Load first, so FormActivate's reset of the file-types tab works on the freshly filled list.
    LoadFromReg();
    FormActivate();
    // Cleared so the first WindowActivate after showing only sets the flag and does not run
    // FormActivate a second time.
    activatedSinceShow_ = false;
    leftApplication_ = false;
}

// Activation from outside the program brings the first tab to the front again; coming back
// from the dialog's own message boxes leaves the tab where it is.
bool TfmSetup::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        // activeWindow() is read as where activation has gone: null when it left for another
        // program, one of this program's windows (such as a message box) otherwise.
        leftApplication_ = QApplication::activeWindow() == nullptr;
    } else if (event->type() == QEvent::WindowActivate) {
        // E.g. after showing, the first activation only sets activatedSinceShow_; the user
        // switches to another program (leftApplication_ true) and back, so FormActivate puts tab 0
        // in front. A Confirm box from Clear keeps activation inside the program, so the current
        // tab stays.
        if (activatedSinceShow_ && leftApplication_) FormActivate();
        activatedSinceShow_ = true;
        leftApplication_ = false;
    }
    return QDialog::event(event);
}

// Used by the appearance Save here and by the file-types tab's afterSave.
QStringList TfmSetup::FollowDesktop() { return desktop_.Follow(); }

void TfmSetup::BitBtn1Click() {
    QStringList problems;
    try {
        // The host callbacks fire as each switch is written, so the window follows those already
        // stored even if a later write throws.
        AppearanceWritten written;
        written.kbdPara = [this](bool on) { host_.SetKbdPara(on); };
        written.pdos = [this](bool on) { host_.SetPDos(on); };
        written.alignButtons = [this](bool show) { host_.ShowAlignButtons(show); };
        SaveAppearance(host_.Look(), Appearance(), written);
        // Runs only when SaveAppearance returned without throwing; desktop problems are gathered
        // only after both succeed.
        associations_.SetContextMenus(chExpl->isChecked(), chStart->isChecked());
        problems = FollowDesktop();
    } catch (const ERegistryException& e) {
        host_.Error(this, e.Message());
        // No success message after a registry error.
        return;
    }
    // Desktop problems are shown as an error, and the success message still follows because the
    // store itself was written.
    if (!problems.isEmpty()) host_.Error(this, problems.join(u'\n'));
    // Shown over the document window rather than over the dialog.
    host_.Inform(host_.Window(), "Настройки сохранены в реестре");
}

void TfmSetup::BitBtn6Click() {
    if (!host_.Confirm(host_.Window(),
                       "Вы подтверждаете удаление из реестра настроек внешнего вида"))
        return;
    try {
        ClearAppearance();
    } catch (const ERegistryException& e) {
        host_.Error(this, e.Message());
        // On failure the dialog stays open and the look is not reapplied.
        return;
    }
    // The host reapplies what is left in the store, then the dialog closes.
    host_.ApplyStoredLook();
    reject();
}

void TfmSetup::BitBtn8Click() {
    try {
        // Pages() reads the controls as they stand, including the numbering details that are
        // disabled.
        SavePageChoice(Pages());
    } catch (const ERegistryException& e) {
        host_.Error(this, e.Message());
        return;
    }
    host_.Inform(host_.Window(), "Настройки сохранены в реестре");
}

void TfmSetup::BitBtn10Click() {
    // A false from PageSetup means no printer is installed.
    if (!host_.PageSetup()) host_.Error(this, "Нет установленного принтера");
}
