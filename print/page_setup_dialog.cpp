/*
 * A page setup dialog that shows a request's printer, paper size, orientation and margins, and
 * reads the user's choice back. The constructor builds the widgets from the TPageSetupRequest and
 * enables each group only as far as the request allows. FillPapers refills the paper list whenever
 * the printer changes. Choice collects the current values. Margins travel as integers in
 * hundredths of a millimetre or thousandths of an inch; scale_ converts them to and from the spin
 * boxes.
 */
#include "print/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

PageSetupForm::PageSetupForm(const TPageSetupRequest& request, QWidget* parent)
    : QDialog(parent), request_(request),
      scale_(request.unit == TMeasureUnit::muMillimeters ? 100.0 : 1000.0) {
    setWindowTitle(QStringLiteral("Параметры страницы"));
    auto* layout = new QVBoxLayout(this);

    auto* printerGroup = new QGroupBox(QStringLiteral("Принтер"), this);
    auto* printerForm = new QFormLayout(printerGroup);
    printer_ = new QComboBox(printerGroup);
    printer_->addItems(request.printers);
    printer_->setCurrentText(request.printer);
    printer_->setEnabled(request.PrinterEnabled());
    printerForm->addRow(QStringLiteral("&Имя:"), printer_);
    paper_ = new QComboBox(printerGroup);
    paper_->setEnabled(request.PaperEnabled());
    printerForm->addRow(QStringLiteral("&Размер бумаги:"), paper_);
    layout->addWidget(printerGroup);
    // The list is filled while it is still empty, so the request's own paper is the one selected.
    // This happens before the signal is connected.
    FillPapers(request.printer);
    connect(printer_, &QComboBox::currentTextChanged, this, &PageSetupForm::FillPapers);

    auto* orientationGroup = new QGroupBox(QStringLiteral("Ориентация"), this);
    auto* orientationLayout = new QVBoxLayout(orientationGroup);
    portrait_ = new QRadioButton(QStringLiteral("&Книжная"), orientationGroup);
    landscape_ = new QRadioButton(QStringLiteral("&Альбомная"), orientationGroup);
    (request.orientation == TPrinterOrientation::poLandscape ? landscape_ : portrait_)
        ->setChecked(true);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    orientationGroup->setEnabled(request.OrientationEnabled());
    layout->addWidget(orientationGroup);

    const bool millimetres = request.unit == TMeasureUnit::muMillimeters;
    auto* marginGroup = new QGroupBox(
        millimetres ? QStringLiteral("Поля (мм)") : QStringLiteral("Поля (дюймы)"), this);
    auto* marginGrid = new QGridLayout(marginGroup);
    const QString labels[4] = {QStringLiteral("&Левое:"), QStringLiteral("&Верхнее:"),
                               QStringLiteral("&Правое:"), QStringLiteral("&Нижнее:")};
    // The order left, top, right, bottom matches the labels and the QMargins rebuilt in Choice.
    const int values[4] = {request.margins.left(), request.margins.top(), request.margins.right(),
                           request.margins.bottom()};
    for (int i = 0; i < 4; ++i) {
        margins_[i] = new QDoubleSpinBox(marginGroup);
        margins_[i]->setDecimals(millimetres ? 2 : 3);
        // The number of decimals matches the scale, 2 for millimetres and 3 for inches, so each
        // shown value converts back to a whole integer.
        margins_[i]->setRange(0, millimetres ? 1000 : 40);
        margins_[i]->setSingleStep(millimetres ? 1 : 0.1);
        margins_[i]->setValue(values[i] / scale_);
        auto* label = new QLabel(labels[i], marginGroup);
        label->setBuddy(margins_[i]);
        // The four boxes are laid out two by two: left and top on the first row, right and bottom
        // on the second, each label in the column just before its box.
        marginGrid->addWidget(label, i / 2, (i % 2) * 2);
        marginGrid->addWidget(margins_[i], i / 2, (i % 2) * 2 + 1);
    }
    marginGroup->setEnabled(request.MarginsEnabled());
    layout->addWidget(marginGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PageSetupForm::FillPapers(const QString& printer) {
    // On the first fill the request's paper is wanted. After that, the paper currently shown is
    // kept if the new printer offers one with the same name.
    const QString wanted = paper_->count() ? paper_->currentText() : request_.paper.name();
    paper_->clear();
    const QList<QPageSize> papers =
        request_.papersOf ? request_.papersOf(printer) : QList<QPageSize>{request_.paper};
    for (const QPageSize& size : papers) paper_->addItem(size.name(), QVariant::fromValue(size));
    const int at = paper_->findText(wanted);
    // A name that the new list lacks falls back to the first entry.
    paper_->setCurrentIndex(at >= 0 ? at : 0);
}

TPageSetupChoice PageSetupForm::Choice() const {
    TPageSetupChoice choice;
    choice.printer = printer_->currentText();
    // The QPageSize stored as the item's data is read back, not looked up again by its name.
    choice.paper = paper_->currentData().value<QPageSize>();
    choice.orientation = landscape_->isChecked() ? TPrinterOrientation::poLandscape
                                                 : TPrinterOrientation::poPortrait;
    if (request_.MarginsEnabled()) {
        // lround gives the nearest integer, so 25.4 mm times 100 becomes 2540.
        auto back = [this](int i) { return int(std::lround(margins_[i]->value() * scale_)); };
        choice.margins = QMargins(back(0), back(1), back(2), back(3));
    } else {
        // When the margins are disabled, the request's values go back untouched, so they are never
        // clipped to the boxes' range or rounded to their precision.
        choice.margins = request_.margins;
    }
    return choice;
}
