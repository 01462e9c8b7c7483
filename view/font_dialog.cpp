/*
 * Builds the font box from a TFontAttributes and fills it with the installed faces, four styles,
 * the usual sizes and sixteen colours. The starting face or colour is added when it is not among
 * them. Chosen reads the controls back into a copy of the starting attributes, so fields the box
 * does not show come through unchanged. ShowSample draws that result and reports which family the
 * system actually uses. The constructor fills and selects every control before connecting their
 * signals, so filling triggers no sample updates, and then draws the sample once itself.
 */
#include "view/font_dialog.h"

#include "richedit/qt_colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The four styles of the list, as bold and italic bits, in list order.
const struct {
    const char* name;
    // Holds only fsBold and fsItalic bits; the starting style is compared after masking it to
    // those two bits.
    int style;
} kStyles[] = {{"Обычный", 0},
               {"Курсив", fsItalic},
               {"Полужирный", fsBold},
               {"Полужирный курсив", fsBold | fsItalic}};

// The sizes offered in the drop-down; any whole number from 1 to kLargestSize can also be typed.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The upper bound shared by the size validator and the range check in Chosen.
constexpr int kLargestSize = 1638;

// A 24×12 pixmap filled with the colour and framed in grey; the rectangle is shrunk by one so the
// right and bottom edges fall inside the pixmap.
QIcon Swatch(TColor color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(ColorFromTColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

// Built once; this order is the order of the colour box, and FillColors matches the starting
// colour against these values.
const std::array<FontDialog::NamedColor, 16>& FontDialog::StandardColors() {
    static const std::array<NamedColor, 16> colors{{
        {"Черный", MakeTColor(0, 0, 0)},
        {"Бордовый", MakeTColor(128, 0, 0)},
        {"Зеленый", MakeTColor(0, 128, 0)},
        {"Оливковый", MakeTColor(128, 128, 0)},
        {"Темно-синий", MakeTColor(0, 0, 128)},
        {"Фиолетовый", MakeTColor(128, 0, 128)},
        {"Сине-зеленый", MakeTColor(0, 128, 128)},
        {"Серый", MakeTColor(128, 128, 128)},
        {"Серебристый", MakeTColor(192, 192, 192)},
        {"Красный", MakeTColor(255, 0, 0)},
        {"Салатовый", MakeTColor(0, 255, 0)},
        {"Желтый", MakeTColor(255, 255, 0)},
        {"Синий", MakeTColor(0, 0, 255)},
        {"Малиновый", MakeTColor(255, 0, 255)},
        {"Голубой", MakeTColor(0, 255, 255)},
        {"Белый", MakeTColor(255, 255, 255)},
    }};
    return colors;
}

FontDialog::FontDialog(const TFontAttributes& initial, QWidget* parent)
    : QDialog(parent), initial_(initial) {
    setWindowTitle("Шрифт");
    auto* grid = new QGridLayout(this);

    auto* faceLabel = new QLabel("&Шрифт:", this);
    faceList = new QListWidget(this);
    faceLabel->setBuddy(faceList);
    auto* styleLabel = new QLabel("&Начертание:", this);
    styleList = new QListWidget(this);
    styleLabel->setBuddy(styleList);
    auto* sizeLabel = new QLabel("&Размер:", this);
    sizeBox = new QComboBox(this);
    sizeBox->setEditable(true);
    // Editable without insertion: a typed size is only read back as text and never added to the
    // list.
    sizeBox->setInsertPolicy(QComboBox::NoInsert);
    sizeBox->setValidator(new QIntValidator(1, kLargestSize, sizeBox));
    sizeLabel->setBuddy(sizeBox);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(faceList, 1, 0);
    grid->addWidget(styleList, 1, 1);
    grid->addWidget(sizeBox, 1, 2, Qt::AlignTop);

    auto* effects = new QGroupBox("Видоизменение", this);
    auto* effectsColumn = new QVBoxLayout(effects);
    strikeOut = new QCheckBox("&Зачеркнутый", effects);
    underline = new QCheckBox("&Подчеркнутый", effects);
    auto* colorLabel = new QLabel("&Цвет:", effects);
    colorBox = new QComboBox(effects);
    colorLabel->setBuddy(colorBox);
    effectsColumn->addWidget(strikeOut);
    effectsColumn->addWidget(underline);
    effectsColumn->addWidget(colorLabel);
    effectsColumn->addWidget(colorBox);
    effectsColumn->addStretch(1);
    grid->addWidget(effects, 2, 0);

    auto* sampleBox = new QGroupBox("Образец", this);
    auto* sampleColumn = new QVBoxLayout(sampleBox);
    sample = new QLabel("АаБбЯяЁё AaBbYyZz", sampleBox);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFixedHeight(80); // a large size is cut, it does not stretch the box
    // Ignored horizontally so that a wide sample font does not widen the dialog, with 220 as the
    // floor.
    sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sample->setMinimumWidth(220);
    sample->setAutoFillBackground(true);
    substitute = new QLabel(sampleBox);
    substitute->setWordWrap(true);
    sampleColumn->addWidget(sample, 1);
    sampleColumn->addWidget(substitute);
    grid->addWidget(sampleBox, 2, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    ok = new QPushButton("OK", this);
    ok->setDefault(true);
    cancel = new QPushButton("Отмена", this);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);

    FillFaces();
    for (const auto& s : kStyles) {
        auto* item = new QListWidgetItem(s.name, styleList);
        item->setData(Qt::UserRole, s.style);
        // The starting style masked to bold and italic picks the row: bold with underline masks to
        // fsBold, giving "Полужирный", and the underline goes to its own check box.
        if (s.style == (initial.Style & (fsBold | fsItalic))) styleList->setCurrentItem(item);
    }
    for (int size : kSizes) sizeBox->addItem(QString::number(size));
    // Shows the starting size even when it is not in the list, e.g. 13.
    sizeBox->setEditText(QString::number(initial.Size));
    strikeOut->setChecked(initial.Style & fsStrikeOut);
    underline->setChecked(initial.Style & fsUnderline);
    FillColors();
    ShowSample();

    connect(faceList, &QListWidget::currentRowChanged, this, &FontDialog::ShowSample);
    connect(styleList, &QListWidget::currentRowChanged, this, &FontDialog::ShowSample);
    connect(sizeBox, &QComboBox::editTextChanged, this, &FontDialog::ShowSample);
    connect(strikeOut, &QCheckBox::toggled, this, &FontDialog::ShowSample);
    connect(underline, &QCheckBox::toggled, this, &FontDialog::ShowSample);
    connect(colorBox, &QComboBox::currentIndexChanged, this, &FontDialog::ShowSample);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The installed faces, and the text's own face under its own name when the system has it only
// as a substitute: the box shows the font the text has, not the one drawn in its place.
void FontDialog::FillFaces() {
    // Private system families are left out of the list.
    QStringList faces;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) faces << family;
    // Case-insensitive, so a starting name "arial" finds the installed "Arial", and the installed
    // spelling is the one selected.
    const auto own = std::find_if(faces.cbegin(), faces.cend(), [this](const QString& f) {
        return f.compare(initial_.Name, Qt::CaseInsensitive) == 0;
    });
    QString current = own != faces.cend() ? *own : initial_.Name;
    // A face that is not installed is added under its own name so that it can stay selected; an
    // empty name is not added and leaves no face current.
    if (own == faces.cend() && !initial_.Name.isEmpty()) faces << initial_.Name;
    faces.sort(Qt::CaseInsensitive);
    faceList->addItems(faces);
    const QList<QListWidgetItem*> found = faceList->findItems(current, Qt::MatchExactly);
    // The exact match finds either the installed spelling or the name just added.
    if (!found.isEmpty()) faceList->setCurrentItem(found.first());
}

// The sixteen colours, and the text's own colour as "Другой" when it is none of them.
void FontDialog::FillColors() {
    for (const NamedColor& c : StandardColors())
        colorBox->addItem(Swatch(c.color), c.name, QVariant::fromValue(c.color));
    // Compared by the stored TColor; a starting colour missing from the sixteen gets an extra
    // "Другой" entry at the end.
    int current = colorBox->findData(QVariant::fromValue(initial_.Color));
    if (current < 0) {
        colorBox->addItem(Swatch(initial_.Color), "Другой", QVariant::fromValue(initial_.Color));
        current = colorBox->count() - 1;
    }
    colorBox->setCurrentIndex(current);
}

TFontAttributes FontDialog::Chosen() const {
    TFontAttributes font = initial_; // the character set travels through
    // The face under the text's own spelling while it is the text's face.
    const QListWidgetItem* face = faceList->currentItem();
    // The face replaces the name only when they differ by more than case, so a starting "courier
    // new" shown as "Courier New" is returned as "courier new".
    if (face && face->text().compare(initial_.Name, Qt::CaseInsensitive) != 0)
        font.Name = face->text();
    bool sized = false;
    // Text that is not a number, or is outside 1…kLargestSize, keeps the starting size, e.g. an
    // emptied field.
    const int size = sizeBox->currentText().toInt(&sized);
    if (sized && size >= 1 && size <= kLargestSize) font.Size = size;
    if (const QListWidgetItem* style = styleList->currentItem())
        font.Style = style->data(Qt::UserRole).toInt();
    if (strikeOut->isChecked()) font.Style |= fsStrikeOut;
    if (underline->isChecked()) font.Style |= fsUnderline;
    font.Color = colorBox->currentData().value<TColor>();
    return font;
}

void FontDialog::ShowSample() {
    const TFontAttributes font = Chosen();
    // Qt substitutes another family when this name is not installed; the check at the end reports
    // that.
    QFont shown(font.Name);
    shown.setPointSize(font.Size);
    shown.setBold(font.Style & fsBold);
    shown.setItalic(font.Style & fsItalic);
    shown.setUnderline(font.Style & fsUnderline);
    shown.setStrikeOut(font.Style & fsStrikeOut);
    sample->setFont(shown);
    QPalette palette = sample->palette();
    // The text colour goes through the palette's WindowText.
    palette.setColor(QPalette::WindowText, ColorFromTColor(font.Color));
    sample->setPalette(palette);
    // QFontInfo gives the family actually matched; the note appears only when it differs from the
    // chosen name by more than case.
    const QString drawn = QFontInfo(shown).family();
    substitute->setText(drawn.compare(font.Name, Qt::CaseInsensitive) == 0
                            ? QString()
                            : "Шрифт «" + font.Name + "» не установлен, текст показан шрифтом «" +
                                  drawn + "».");
}
