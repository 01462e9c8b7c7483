/*
 * Implements the printer service over one high-resolution QPrinter and a QPainter that is active
 * exactly while a job is open. The canvas holds the painter only between BeginDoc and EndDoc or
 * Abort, so it can measure at any time but draws only during a job. Besides the installed system
 * printers, it offers a PDF printer under its own name, which writes to the file given by
 * SetOutputFile. SelectPrinter carries the title and orientation over to the new printer.
 */
#include "print/qt_printer_service.h"

#include "print/printer_errors.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

QString PdfPrinterName() { return QStringLiteral("Печать в файл PDF"); }

namespace {

// The paper sizes offered for the PDF printer.
QList<QPageSize> PdfPaperSizes() {
    QList<QPageSize> sizes;
    // A fixed list, used for the PDF printer and for a system printer that reports no sizes.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B5,
                                     QPageSize::Letter, QPageSize::Legal, QPageSize::Executive})
        sizes.append(QPageSize(id));
    return sizes;
}

} // namespace

QtPrinterService::QtPrinterService()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      canvas_(nullptr, printer_->resolution()) {
    // Not full page: paperRect and pageRect differ by the printer's margins, and painter
    // coordinates start at the printable area.
    printer_->setFullPage(false);
    const QString system = QPrinterInfo::defaultPrinterName();
    // With no default system printer, the PDF printer is chosen.
    SelectPrinter(system.isEmpty() ? PdfPrinterName() : system);
}

QtPrinterService::~QtPrinterService() {
    // An open job is given up rather than left unfinished.
    if (painter_.isActive()) Abort();
}

TDeviceCaps QtPrinterService::Caps() const {
    const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer_->pageRect(QPrinter::DevicePixel).toRect();
    TDeviceCaps caps;
    caps.logPixelsX = printer_->logicalDpiX();
    caps.logPixelsY = printer_->logicalDpiY();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    // Offsets give the printable area's position on the sheet: a page rect at 100,120 on a paper
    // rect at 0,0 gives offsets 100 and 120.
    caps.physicalOffsetX = page.left() - paper.left();
    caps.physicalOffsetY = page.top() - paper.top();
    caps.pageWidth = page.width();
    caps.pageHeight = page.height();
    return caps;
}

QString QtPrinterService::Title() const { return printer_->docName(); }
void QtPrinterService::SetTitle(const QString& title) { printer_->setDocName(title); }

TPrinterOrientation QtPrinterService::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape
               ? TPrinterOrientation::poLandscape
               : TPrinterOrientation::poPortrait;
}

void QtPrinterService::SetOrientation(TPrinterOrientation orientation) {
    printer_->setPageOrientation(orientation == TPrinterOrientation::poLandscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
}

bool QtPrinterService::Printing() const { return painter_.isActive(); }

void QtPrinterService::BeginDoc() {
    if (painter_.isActive()) throw EPrinter("Печать уже идет");
    // The PDF printer needs an output file before a job can begin.
    if (PrintsToFile() && printer_->outputFileName().isEmpty())
        throw EInOutError("Не задан файл для печати");
    if (!painter_.begin(printer_.get())) {
        if (PrintsToFile())
            throw EInOutError(
                QString("Не удается создать файл %1").arg(printer_->outputFileName()));
        throw EPrinter("Принтер не может начать печать");
    }
    // The canvas gets the painter only here, so drawing before BeginDoc throws.
    canvas_.SetPainter(&painter_);
}

void QtPrinterService::NewPage() {
    if (!painter_.isActive()) throw EPrinter("Принтер не печатает");
    if (!printer_->newPage()) throw EPrinter("Принтер не может начать новую страницу");
}

void QtPrinterService::EndDoc() {
    if (!painter_.isActive()) throw EPrinter("Принтер не печатает");
    // The canvas lets go of the painter before it ends, so nothing can draw on a closed job.
    canvas_.SetPainter(nullptr);
    const bool ended = painter_.end();
    // A painter that ended but left the printer in the error state also counts as a failure.
    if (!ended || printer_->printerState() == QPrinter::Error) {
        if (PrintsToFile())
            throw EInOutError(
                QString("Не удается записать файл %1").arg(printer_->outputFileName()));
        throw EPrinter("Принтер не может закончить печать");
    }
}

void QtPrinterService::Abort() {
    // Without an open job, Abort does nothing, so it can be called after any failure.
    if (!painter_.isActive()) return;
    canvas_.SetPainter(nullptr);
    // The printer is aborted first; ending the painter afterwards closes it.
    printer_->abort();
    painter_.end();
}

TSurface& QtPrinterService::Canvas() { return canvas_; }

QStringList QtPrinterService::Printers() const {
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The PDF printer comes last, after the system printers.
    names.append(PdfPrinterName());
    return names;
}

void QtPrinterService::SelectPrinter(const QString& name) {
    if (painter_.isActive()) throw EPrinter("Пока идет печать нельзя сменить принтер");
    // Orientation and title are read before the switch and set again after it, so they carry over
    // to the new printer.
    const TPrinterOrientation orientation = Orientation();
    const QString title = printer_->docName();
    if (name == PdfPrinterName()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // The PDF printer starts on A4 with zero margins each time it is chosen.
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        // An unknown name throws before anything has changed, so the current printer stays as it
        // was.
        if (!QPrinterInfo::availablePrinterNames().contains(name))
            throw EPrinter(QString("Принтер «%1» не установлен").arg(name));
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(name);
    }
    current_ = name;
    printer_->setDocName(title);
    SetOrientation(orientation);
    // DeviceResolutionY of the canvas then reports the new printer's resolution.
    canvas_.SetDeviceResolutionY(printer_->logicalDpiY());
}

bool QtPrinterService::PrintsToFile() const { return current_ == PdfPrinterName(); }

void QtPrinterService::SetOutputFile(const QString& fileName) {
    // For a system printer the file name is cleared, so output goes to the device.
    printer_->setOutputFileName(PrintsToFile() ? fileName : QString());
}

QList<QPageSize> QtPrinterService::PaperSizes(const QString& printer) const {
    if (printer == PdfPrinterName()) return PdfPaperSizes();
    const QList<QPageSize> sizes = QPrinterInfo::printerInfo(printer).supportedPageSizes();
    // A printer that reports no sizes gets the PDF list.
    return sizes.isEmpty() ? PdfPaperSizes() : sizes;
}

QPageSize QtPrinterService::Paper() const { return printer_->pageLayout().pageSize(); }

void QtPrinterService::SetPaper(const QPageSize& paper) { printer_->setPageSize(paper); }
