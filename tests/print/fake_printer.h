#pragma once

#include "print/painter_surface.h"
#include "print/printer_service.h"

#include <QPainter>
#include <QPicture>

#include <map>
#include <memory>
#include <vector>

// A printer for tests: an A4 sheet at a chosen resolution with chosen unprintable strips, or no
// printer at all; the pages of a job are kept as pictures; any step can be made to fail.
class FakePrinterService : public TPrinterService {
public:
    enum class Step { Caps, Title, Orientation, BeginDoc, NewPage, EndDoc, Canvas };
    enum class Failure { Printer, InOut }; // EPrinter or EInOutError

    // A4 at `dpi` with strips of 6 mm at the left, top and right and 7 mm at the bottom.
    explicit FakePrinterService(int dpi = 600);
    static TDeviceCaps A4(int dpi);

    TDeviceCaps caps;
    bool noPrinter = false;
    std::map<Step, Failure> failures;

    // What the job left: one picture per page.
    std::vector<std::unique_ptr<QPicture>> pages;
    int jobsEnded = 0;
    int jobsAborted = 0;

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
    QString CurrentPrinter() const override;
    void SelectPrinter(const QString& name) override;
    bool PrintsToFile() const override { return current_ == "Печать в файл PDF"; }
    void SetOutputFile(const QString&) override {}
    QList<QPageSize> PaperSizes(const QString& printer) const override;
    QPageSize Paper() const override { return paper_; }
    void SetPaper(const QPageSize& paper) override { paper_ = paper; }

private:
    void Check(Step step) const;
    void StartPicture();

    QString title_;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    QString current_ = "Офис";
    QPageSize paper_{QPageSize::A4};
    QPainter painter_;
    PainterSurface canvas_;
};
