/*
 * Reads the page settings stored under pages::key and turns them into the printer's page-number,
 * header, footer and border settings. Reading opens the key without creating it, and each value
 * that is not there stays empty; applying gives missing values a default.
 */
#include "print/stored_pages.h"

#include "print/trichprinter.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

namespace {

const QString kPageMacro = QStringLiteral("{$PAGE}");

bool IsOne(const std::optional<int>& value) { return value && *value == 1; }

} // namespace

std::optional<TStoredPages> ReadStoredPages() {
    TRegistry reg;
    if (!reg.OpenKey(pages::key, false)) return std::nullopt;
    TStoredPages stored;
    stored.PrintN = ReadIfPresent(reg, pages::PrintN);
    stored.FirstPageN = ReadIfPresent(reg, pages::FirstPageN);
    stored.BeginN = ReadIfPresent(reg, pages::BeginN);
    stored.Position = ReadIfPresent(reg, pages::Position);
    stored.Allign = ReadIfPresent(reg, pages::Allign);
    stored.TopBorder = ReadIfPresent(reg, pages::TopBorder);
    stored.BottomBorder = ReadIfPresent(reg, pages::BottomBorder);
    stored.LeftBorder = ReadIfPresent(reg, pages::LeftBorder);
    stored.RightBorder = ReadIfPresent(reg, pages::RightBorder);
    stored.BlackWhite = ReadIfPresent(reg, pages::BlackWhite);
    return stored;
}

bool ApplyStoredPages(const std::optional<TStoredPages>& stored, TRichPrinter& printer) {
    // The width of the column the number is placed in: the body of an A4 sheet.
    const QString width = printer.Orientation() == TPrinterOrientation::poLandscape
                              ? QStringLiteral("230")
                              : QStringLiteral("160");
    bool blackWhite = false;
    if (stored) {
        // Defaults for missing values: page numbers printed, none on page 1, numbering from 1.
        printer.NoPageNumbers = stored->PrintN ? *stored->PrintN == 0 : false;
        printer.SkipFirstPageNumber = stored->FirstPageN ? *stored->FirstPageN == 0 : true;
        printer.FirstPageNumber = stored->BeginN ? quint32(*stored->BeginN) : 1;
        // Only a stored Position of 0 puts the number in the header; any other value, or none,
        // puts it in the footer.
        const bool atTop = stored->Position && *stored->Position == 0;
        printer.Header = atTop ? kPageMacro : QString();
        printer.Footer = atTop ? QString() : kPageMacro;
        if (stored->Allign) {
            // The alignment goes to the format of whichever line carries the number; values other
            // than 0, 1 and 2 leave that format as it was.
            QString& format =
                printer.Header.isEmpty() ? printer.FooterFormat : printer.HeaderFormat;
            switch (*stored->Allign) {
            case 0: format = QStringLiteral(">10"); break;
            case 1: format = QStringLiteral("^") + width; break;
            case 2: format = QStringLiteral(">") + width; break;
            default: break;
            }
        } else {
            // Without an alignment only the footer format is reset, wherever the number is placed.
            printer.FooterFormat = QStringLiteral("^") + width;
        }
        TPageBorders borders = 0;
        // A border is drawn only for a stored value of exactly 1.
        if (IsOne(stored->TopBorder)) borders |= pbTop;
        if (IsOne(stored->BottomBorder)) borders |= pbBottom;
        if (IsOne(stored->LeftBorder)) borders |= pbLeft;
        if (IsOne(stored->RightBorder)) borders |= pbRight;
        printer.PageBorders = borders;
        blackWhite = IsOne(stored->BlackWhite);
    } else {
        printer.NoPageNumbers = false;
        printer.SkipFirstPageNumber = true;
        printer.FirstPageNumber = 1;
        printer.Header.clear();
        printer.Footer = kPageMacro;
        printer.FooterFormat = QStringLiteral("^") + width;
        printer.PageBorders = 0;
    }
    // Turning numbers off empties both lines after either branch, so no macro is left to expand.
    if (printer.NoPageNumbers) {
        printer.Header.clear();
        printer.Footer.clear();
    }
    // Black printing only when it is stored as 1; with no stored settings it stays false.
    return blackWhite;
}
