#pragma once

#include "core/font_attributes.h"
#include "print/print_types.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// A rectangle in twips (1440 per inch), right and bottom edges exclusive.
struct TTwipsRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TTwipsRect&) const = default;
};

class TPageSetupDialog;
class TPageSurfaces;
class TPrintableText;
class TPrinterService;
class TStatusDisplay;
class TSurface;

// Prints a rich text page by page on the current printer, inside margins, with a header and a
// footer line, border lines and a logo, or draws the same pages on page pictures for a preview.
// Lengths are in MeasureUnit(); device coordinates are printer pixels from the top-left corner
// of the printable area. Changes of margins, unit, title and orientation are refused with
// ELinePrinter while a print job is open.
class TRichPrinter {
public:
    // Reads the stored margins when SaveMargins holds (a damaged store fails the construction
    // with the store's error).
    explicit TRichPrinter(TPrinterService& printer);
    ~TRichPrinter();
    TRichPrinter(const TRichPrinter&) = delete;
    TRichPrinter& operator=(const TRichPrinter&) = delete;

    // Plain settings.
    bool SaveMargins = true;
    QImage BitmapLogo; // drawn under the header line of every page that has a header
    double LogoTop = 0;
    double LogoLeft = 0;
    double LogoWidth = 25;
    double LogoHeight = 20;
    QString Header = QStringLiteral("{$TITLE}");
    QString HeaderFormat = QStringLiteral("^160");
    QString Footer = QStringLiteral("{$PAGE}");
    QString FooterFormat = QStringLiteral("^160");
    TPageBorders PageBorders = 0;
    bool ShowProgress = true;
    double BorderOffset = 2;
    double DefaultColumnWidth = 0; // the width of a column whose format gives none

    // Set by the window before each job.
    quint32 FirstPageNumber = 0; // the number of a preview's first page
    bool NoPageNumbers = false;
    bool SkipFirstPageNumber = false; // no header or footer text on page number 1
    quint32 StartPageNumber = 0;      // the number of a job's first page

    // Notifications; OnAbortDoc when a job is given up after a failure.
    std::function<void(TRichPrinter&)> OnBeginDoc, OnEndDoc, OnAbortDoc, OnNewPage;

    // Margins, clamped to the printable extent from their own sheet edge.
    double MarginTop() const { return marginTop_; }
    double MarginBottom() const { return marginBottom_; }
    double MarginLeft() const { return marginLeft_; }
    double MarginRight() const { return marginRight_; }
    void SetMarginTop(double value);
    void SetMarginBottom(double value);
    void SetMarginLeft(double value);
    void SetMarginRight(double value);
    // Writes the four margins again, so that they are clamped against the current printer.
    void ApplyMargins();

    // Switching the unit converts the margins, the border offset, the default column width and
    // the logo's placement.
    TMeasureUnit MeasureUnit() const { return measureUnit_; }
    void SetMeasureUnit(TMeasureUnit unit);

    // Settings of the printer, shared with everything that uses it.
    TFontAttributes Font_HeaderFooter() const;
    void SetFont_HeaderFooter(const TFontAttributes& font); // white turns black
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    QString Title() const; // "<Неизвестный>" without a printer
    void SetTitle(const QString& title);
    bool Printing() const;

    // The sheet, the printable area and the unprintable strips at its edges.
    double PhysicalWidth() const;
    double PhysicalHeight() const;
    double PageWidth() const;
    double PageHeight() const;
    double GutterLeft() const;
    double GutterTop() const;
    double GutterRight() const;
    double GutterBottom() const;
    qint16 PaperLength() const { return 0; }
    qint16 PaperWidth() const { return 0; }

    int UnitsToPixelsX(double length) const;
    int UnitsToPixelsY(double length) const;
    double PixelsToUnitsX(quint32 pixels) const;
    double PixelsToUnitsY(quint32 pixels) const;

    // The bands around the text body and the body, in device pixels; the body is never of
    // negative extent.
    int LeftPixels() const;
    int RightPixels() const;
    int TopPixels() const;
    int BottomPixels() const; // holds at least one line
    int BodyWidth() const;
    int BodyHeight() const;
    QRect BodyRect() const;
    TTwipsRect BodyRectTwips() const; // the body in twips, truncated
    // Refuses (ELinePrinter) margins that leave no room for a line of text.
    void RequireRoomForText() const;

    // The line height of the header and footer font, and the font's resolution.
    int LineHeight() const { return lineHeight_; }
    void UpdateLineHeight();
    void AdjustFontResolution();

    // Page composition: the line writer and the decoration of a page.
    QString LineFormat;
    int CurX() const { return curX_; }
    int CurY() const { return curY_; }
    void SetCurY(int y) { curY_ = y; }
    quint32 LineNumber() const { return lineNumber_; }
    quint32 PageNumber() const { return pageNumber_; }
    QString ExpandMacros(const QString& text) const;
    QString FitText(const QString& text, int width);
    void WriteLine(const QString& text);
    quint32 NewLine();
    void DecoratePage();

    // Prints the whole text, its pages numbered from `startPageNumber`; while previewing the
    // pages go to the preview's page surfaces. A failure gives the job up (the printer's job is
    // aborted, the preview's page dropped, the progress display closed) and passes on.
    void Print(TPrintableText& text, quint32 startPageNumber);

    // The job: begin, turn a page, end. While previewing the pages go to `pages` instead.
    void BeginDoc();
    quint32 NewPage();
    void EndDoc();
    void ShowStatus(const QString& text);
    void SetStatusDisplay(TStatusDisplay* display) { statusDisplay_ = display; }
    void BeginPreviewRendering(TPageSurfaces& pages);
    bool Previewing() const { return pages_ != nullptr; }
    // The surface drawn on now: the printer's canvas or the preview page.
    TSurface& Surface() const;

    // The page setup dialog and the stored margins.
    bool PageSetup(TPageSetupDialog& dialog);
    void LoadMargins();
    void StoreMargins();
    TPageOptions Options_Dialog() const { return options_; }
    void SetOptions_Dialog(TPageOptions options);
    quint32 DialogFlags() const { return dialogFlags_; }

private:
    void AbandonJob();
    std::optional<TDeviceCaps> Caps() const;
    double SheetValue(double millimetres, double inches) const;
    void RefuseWhilePrinting(const QString& message) const;
    void RefreshFont();
    void DrawBorders();

    TPrinterService& printer_;
    TPageSurfaces* pages_ = nullptr;
    TSurface* pageSurface_ = nullptr;
    TStatusDisplay* statusDisplay_ = nullptr;
    double marginTop_ = 30;
    double marginBottom_ = 25;
    double marginLeft_ = 25;
    double marginRight_ = 15;
    TMeasureUnit measureUnit_ = TMeasureUnit::muMillimeters;
    int curX_ = 0;
    int curY_ = 0;
    int lineHeight_ = 10;
    quint32 lineNumber_ = 0;
    quint32 pageNumber_ = 0;
    TPageOptions options_ = 0;
    quint32 dialogFlags_ = 0;
};
