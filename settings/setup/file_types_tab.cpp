/*
 * Builds the file-types page of the setup window: a checkable list of extensions mirrored from a
 * FileTypesList, the registry command line for the selected one, and buttons to save, add, delete
 * and close. Widget rows follow list_ index for index. Fill rebuilds them all, while adding and
 * deleting change one row in step with list_. The filling_ flag keeps the itemChanged signals
 * raised by the code's own changes from reaching TickChanged. Saving calls list_.Save, then the
 * optional afterSave callback, and its problems are shown before the closing notice.
 */
#include "settings/setup/file_types_tab.h"

#include "settings/setup/setup_host.h"
#include "settings/tregistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Holds a boolean per row, written by Redraw from the item's Changed() and read by the delegate to
// colour the row.
constexpr int kChangedRole = Qt::UserRole + 1;
const QColor kChanged(0xFF, 0x00, 0x00);
const QColor kLime(0x00, 0xFF, 0x00);

// Draws an item in the list's colours, or in red while its tick differs from the store.
class ExtensionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Both the normal and the highlighted text colour are replaced, so a changed row stays red
    // while selected.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kChangedRole).toBool()) {
            option->palette.setColor(QPalette::Text, kChanged);
            option->palette.setColor(QPalette::HighlightedText, kChanged);
        }
    }
    // Keeps the style's width but fixes every row at 20 pixels high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 20};
    }
};

// The list tells its owner of every key press, after it has moved the selection.
class ExtensionList : public QListWidget {
public:
    std::function<void()> keyPressed;
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QListWidget::keyPressEvent(event);
        if (keyPressed) keyPressed();
    }
};

} // namespace

FileTypesTab::FileTypesTab(SetupHost& host, const FileAssociations& associations, QWidget* parent)
    : QWidget(parent), host_(host), associations_(associations), list_(associations) {
    Label2 = new QLabel("         Отмеченные  типы\nфайлов  будут открыва-\nться по умолчанию  "
                        "при\nпомощи этой   програм-\nмы.  \n         Внесенные измене-\nния  "
                        "  вступают  в   силу\nсразу после  их сохране-\nния в реестре.",
                        this);
    Label2->setObjectName("Label2");
    Label2->setFrameShape(QFrame::Panel);
    Label2->setFrameShadow(QFrame::Sunken);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setStyleSheet("QLabel { color: #0000FF; font-weight: bold; padding: 4px; }");

    auto* list = new ExtensionList(this);
    CheckListBox1 = list;
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setItemDelegate(new ExtensionDelegate(CheckListBox1));
    CheckListBox1->setUniformItemSizes(true);
    QFont mono("Courier New");
    mono.setPixelSize(17);
    mono.setBold(true);
    CheckListBox1->setFont(mono);
    QPalette colours = CheckListBox1->palette();
    // The list's background takes the button colour and its text is lime; the delegate turns
    // changed rows red.
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    colours.setColor(QPalette::Text, kLime);
    CheckListBox1->setPalette(colours);
    CheckListBox1->setToolTip("Отметьте требуемые типы файлов");

    Label4 = new QLabel("Командная строка", this);
    Label4->setObjectName("Label4");
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::Panel);
    line->setFrameShadow(QFrame::Sunken);
    Label3 = new QLabel(line);
    Label3->setObjectName("Label3");
    Label3->setTextFormat(Qt::PlainText);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(4, 2, 4, 2);
    lineLayout->addWidget(Label3);

    auto button = [this](QPushButton*& b, const char* name, const QString& caption,
                         const QString& hint) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    button(BitBtn3, "BitBtn3", "Сохранить",
           "Сохранить связь отмеченных файлов с данной программой");
    button(BitBtn5, "BitBtn5", "Добавить", "Добавить новое расширение");
    button(BitBtn7, "BitBtn7", "Удалить", "Удалить расширение");
    button(BitBtn4, "BitBtn4", "Закрыть", "Закрыть окно настройки");

    auto* top = new QHBoxLayout;
    top->addWidget(Label2, 1);
    top->addWidget(CheckListBox1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BitBtn3, BitBtn5, BitBtn7}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    top->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(Label4);
    column->addWidget(line);

    // filling_ is set while the code itself sets ticks or row data, in Fill, Redraw and
    // BitBtn5Click, so only a user's tick reaches TickChanged.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_) TickChanged(CheckListBox1->row(item), item->checkState() == Qt::Checked);
    });
    // Clicks and key presses both refresh the command line and the delete button.
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this] { SelectionTouched(); });
    list->keyPressed = [this] { SelectionTouched(); };
    connect(BitBtn3, &QPushButton::clicked, this, &FileTypesTab::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &FileTypesTab::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &FileTypesTab::BitBtn7Click);
    connect(BitBtn4, &QPushButton::clicked, this, &FileTypesTab::CloseRequested);
}

// A current item that is not selected counts as none and gives -1, the same as no current item.
int FileTypesTab::Selected() const {
    const QListWidgetItem* item = CheckListBox1->currentItem();
    return item && item->isSelected() ? CheckListBox1->row(item) : -1;
}

void FileTypesTab::Select(int index) {
    CheckListBox1->setCurrentRow(index);
    SelectionTouched();
}

void FileTypesTab::InitExt() {
    list_.InitExt();
    Fill();
}

void FileTypesTab::Fill() {
    filling_ = true;
    // The selection is kept by row number across the clear; it is restored only if the new list
    // still has that row, and the extension there may differ.
    const int selected = Selected();
    CheckListBox1->clear();
    for (const FileTypesList::Item& i : list_.Items()) {
        auto* item = new QListWidgetItem(i.ext, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(i.checked ? Qt::Checked : Qt::Unchecked);
    }
    if (selected >= 0 && selected < list_.Count()) CheckListBox1->setCurrentRow(selected);
    filling_ = false;
    Redraw();
}

void FileTypesTab::Redraw() {
    const auto& items = list_.Items();
    // The caller's flag is restored afterwards, so calling Redraw during a fill doesn't end the
    // fill early.
    const bool wasFilling = filling_;
    filling_ = true;
    // Only rows present in both the widget and list_ are marked.
    for (int row = 0; row < CheckListBox1->count() && row < int(items.size()); ++row)
        CheckListBox1->item(row)->setData(kChangedRole, items[size_t(row)].Changed());
    filling_ = wasFilling;
    CheckListBox1->viewport()->update();
}

void FileTypesTab::FormActivate() {
    Label3->clear();
    Label4->setText("Командная строка в реестре");
    // Save and delete stay disabled until a tick or a selection enables them.
    BitBtn3->setEnabled(false);
    BitBtn7->setEnabled(false);
    CheckListBox1->setToolTip("Отметьте те типы файлов, которые\nбудут ассоциированы с этой "
                              "программой");
}

void FileTypesTab::CommLineShow() {
    const int selected = Selected();
    if (selected < 0) {
        Label3->clear();
        Label4->setText("Командная строка в реестре");
        return;
    }
    const QString ext = list_.Items()[size_t(selected)].ext;
    QString command;
    // On a registry error the user is told, and the command line is left empty.
    try {
        command = associations_.CommStr(ext);
    } catch (const ERegistryException& e) {
        host_.Error(window(), e.Message());
    }
    Label3->setText(command);
    Label3->setToolTip(command);
    Label4->setText("Командная строка в реестре для файлов *." + ext);
}

void FileTypesTab::SelectionTouched() {
    CommLineShow();
    // Selected() may be -1 here, and it is passed to IsCanDelete as it is.
    BitBtn7->setEnabled(list_.IsCanDelete(Selected()));
}

void FileTypesTab::TickChanged(int index, bool checked) {
    list_.SetChecked(index, checked);
    // Save follows list_.IsChecked(), the same test BitBtn3Click makes before saving.
    BitBtn3->setEnabled(list_.IsChecked());
    BitBtn7->setEnabled(list_.IsCanDelete(Selected()));
    Redraw();
}

void FileTypesTab::BitBtn5Click() {
    const std::optional<QString> answer =
        host_.InputText(window(), "Ввод расширения", "Введите новое расширение");
    bool ours = false;
    int index = -1;
    try {
        // A cancelled dialog is passed to Add as an empty string; a negative index from Add ends
        // here and shows nothing.
        index = list_.Add(answer.value_or(QString()));
        if (index < 0) return;
        // The new row's tick is taken from list_, which may add the item already checked.
        ours = list_.Items()[size_t(index)].checked;
    } catch (const ERegistryException& e) {
        host_.Error(window(), e.Message());
        return;
    }
    filling_ = true;
    // The row is appended to the widget, then selected by the index Add returned.
    auto* item = new QListWidgetItem(list_.Items()[size_t(index)].ext, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ours ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    CheckListBox1->setCurrentRow(index);
    CommLineShow();
    Redraw();
    BitBtn7->setEnabled(list_.IsCanDelete(index));
    // Save is enabled here without the IsChecked test, but BitBtn3Click still makes that test
    // before saving.
    BitBtn3->setEnabled(true);
}

void FileTypesTab::BitBtn7Click() {
    const int selected = Selected();
    // The delete test is made again at the click; when it fails, the button is only turned off.
    if (!list_.IsCanDelete(selected)) {
        BitBtn7->setEnabled(false);
        return;
    }
    const QString ext = list_.Items()[size_t(selected)].ext;
    if (!host_.Confirm(window(), "Удалить расширение " + ext + " ?")) return;
    // list_ and the widget drop the same row, list_ first, with filling_ set while the widget's
    // item is taken.
    list_.Remove(selected);
    filling_ = true;
    delete CheckListBox1->takeItem(selected);
    filling_ = false;
    Redraw();
    BitBtn3->setEnabled(true);
    // After the removal, the delete button is set by whatever row the widget now reports as
    // selected.
    BitBtn7->setEnabled(list_.IsCanDelete(Selected()));
    CommLineShow();
}

void FileTypesTab::BitBtn3Click() {
    // With no ticked extension, the click saves nothing and says nothing.
    if (!list_.IsChecked()) return;
    try {
        list_.Save();
    } catch (const ERegistryException& e) {
        // The marks are redrawn before the error is shown, and afterSave is not run.
        Redraw();
        host_.Error(window(), e.Message());
        return;
    }
    QStringList problems;
    try {
        if (afterSave) problems = afterSave();
    } catch (const ERegistryException& e) {
        // An error from afterSave joins its other problems, so the save still counts and the
        // closing notice still follows.
        problems << e.Message();
    }
    CommLineShow();
    Redraw();
    BitBtn7->setEnabled(list_.IsCanDelete(Selected()));
    BitBtn3->setEnabled(false);
    if (!problems.isEmpty()) host_.Error(window(), problems.join(u'\n'));
    // The notice comes after any problems are shown, and it goes to the host's window, not to this
    // page's.
    host_.Inform(host_.Window(), "Настройки сохранены в реестре");
}
