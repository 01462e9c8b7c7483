#pragma once

#include "print/painter_surface.h"
#include "print/printer_service.h"

#include <QPainter>

#include <memory>

class QPrinter;

// The name under which the built-in PDF printer is listed.
QString PdfPrinterName();

// The printers of the system (every CUPS destination) and the built-in PDF printer, over
// QPrinter. The current printer starts as the CUPS default destination, or else the PDF printer.
class QtPrinterService : public TPrinterService {
public:
    QtPrinterService();
    ~QtPrinterService() override;

    TDeviceCaps Caps() const override;
    QString Title() const override;
    void SetTitle(const QString& title) override;
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation orientation) override;

    bool Printing() const override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    TSurface& Canvas() override;

    QStringList Printers() const override;
    QString CurrentPrinter() const override { return current_; }
    void SelectPrinter(const QString& name) override;
    bool PrintsToFile() const override;
    void SetOutputFile(const QString& fileName) override;

    QList<QPageSize> PaperSizes(const QString& printer) const override;
    QPageSize Paper() const override;
    void SetPaper(const QPageSize& paper) override;

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    PainterSurface canvas_;
    QString current_;
};
