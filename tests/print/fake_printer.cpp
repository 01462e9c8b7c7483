/*
 * Stands in for a printer service: it reports the caps of an A4 sheet at a chosen resolution,
 * throws the failure configured for a step or for a missing printer, and records each page of a
 * job as a QPicture. One QPainter is shared with the canvas. BeginDoc clears earlier pages and
 * opens the first picture. NewPage ends the painter and opens the next one. EndDoc or Abort
 * detaches the canvas, ends painting and counts the job. Printer names, the selected printer and
 * paper sizes come from fixed lists.
 */
#include "print/fake_printer.h"

#include "print/printer_errors.h"

#include <cmath>

FakePrinterService::FakePrinterService(int dpi) : caps(A4(dpi)), canvas_(nullptr, dpi) {}

TDeviceCaps FakePrinterService::A4(int dpi) {
    // Millimetres become device pixels, rounded to the nearest: at 600 dpi, 210 mm is 4960.6, so
    // 4961.
    auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    TDeviceCaps caps;
    caps.logPixelsX = dpi;
    caps.logPixelsY = dpi;
    caps.physicalWidth = px(210);
    caps.physicalHeight = px(297);
    // The 6 mm offsets plus a 198 × 284 mm printable area leave 6 mm at the right (210 − 6 − 198)
    // and 7 mm at the bottom (297 − 6 − 284).
    caps.physicalOffsetX = px(6);
    caps.physicalOffsetY = px(6);
    caps.pageWidth = px(198);
    caps.pageHeight = px(284);
    return caps;
}

void FakePrinterService::Check(Step step) const {
    // A missing printer wins over any configured failure, and a step absent from failures passes;
    // InOut raises EInOutError, any other Failure raises EPrinter.
    if (noPrinter) throw EPrinter("Нет принтера");
    const auto failure = failures.find(step);
    if (failure == failures.end()) return;
    if (failure->second == Failure::InOut) throw EInOutError("Ошибка вывода на принтер");
    throw EPrinter("Принтер отказал");
}

TDeviceCaps FakePrinterService::Caps() const {
    Check(Step::Caps);
    return caps;
}

QString FakePrinterService::Title() const {
    Check(Step::Title);
    return title_;
}

void FakePrinterService::SetTitle(const QString& title) {
    Check(Step::Title);
    title_ = title;
}

TPrinterOrientation FakePrinterService::Orientation() const {
    Check(Step::Orientation);
    return orientation_;
}

void FakePrinterService::SetOrientation(TPrinterOrientation orientation) {
    Check(Step::Orientation);
    orientation_ = orientation;
}

bool FakePrinterService::Printing() const {
    // No Step covers this query, so only noPrinter makes it throw; it is true while a page picture
    // is being painted.
    if (noPrinter) throw EPrinter("Нет принтера");
    return painter_.isActive();
}

void FakePrinterService::StartPicture() {
    // Each page gets its own picture, and the canvas is pointed at the painter begun on it, so
    // drawing through Canvas() lands on this page.
    pages.push_back(std::make_unique<QPicture>());
    painter_.begin(pages.back().get());
    canvas_.SetPainter(&painter_);
}

void FakePrinterService::BeginDoc() {
    Check(Step::BeginDoc);
    pages.clear();
    StartPicture();
}

void FakePrinterService::NewPage() {
    Check(Step::NewPage);
    // The painter has to end on the finished picture before it can begin on the next one.
    painter_.end();
    StartPicture();
}

void FakePrinterService::EndDoc() {
    Check(Step::EndDoc);
    // The canvas is detached first, so drawing through it after the job has no painter to reach.
    canvas_.SetPainter(nullptr);
    painter_.end();
    ++jobsEnded;
}

void FakePrinterService::Abort() {
    canvas_.SetPainter(nullptr);
    // Abort is never failed by Check and counts only when a page is open, so a second Abort, or
    // one after EndDoc, changes no count.
    if (painter_.isActive()) {
        painter_.end();
        ++jobsAborted;
    }
}

TSurface& FakePrinterService::Canvas() {
    Check(Step::Canvas);
    // The resolution is read from caps at each call, so a change to caps after construction
    // reaches the canvas.
    canvas_.SetDeviceResolutionY(caps.logPixelsY);
    return canvas_;
}

QStringList FakePrinterService::Printers() const {
    // With no printer the list is empty, so SelectPrinter rejects every name.
    if (noPrinter) return {};
    return {"Офис", "Печать в файл PDF"};
}

QString FakePrinterService::CurrentPrinter() const { return noPrinter ? QString() : current_; }

void FakePrinterService::SelectPrinter(const QString& name) {
    if (!Printers().contains(name)) throw EPrinter("Нет такого принтера");
    current_ = name;
}

QList<QPageSize> FakePrinterService::PaperSizes(const QString& printer) const {
    // Any other name, including an unknown one, gets A4 and A5.
    if (printer == "Офис") return {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)};
    return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)};
}
