// The page setup dialog: printer, paper, orientation and margins chosen by the user.
#include "print/page_setup_request.h"
#include "print/printer_errors.h"
#include "print/printer_service.h"
#include "print/rounding.h"
#include "print/trichprinter.h"

bool TRichPrinter::PageSetup(TPageSetupDialog& dialog) {
    if (SaveMargins) LoadMargins();
    SetOrientation(Orientation());

    // The dialog works in hundredths of a millimetre or thousandths of an inch.
    const double f = measureUnit_ == TMeasureUnit::muMillimeters ? 100.0 : 1000.0;
    auto scaled = [f](double margin) { return int(RoundHalfEven(margin * f)); };

    TPageSetupRequest request;
    request.printers = printer_.Printers();
    request.printer = printer_.CurrentPrinter();
    request.papersOf = [this](const QString& name) { return printer_.PaperSizes(name); };
    request.paper = printer_.Paper();
    request.orientation = Orientation();
    request.unit = measureUnit_;
    request.margins = QMargins(scaled(marginLeft_), scaled(marginTop_), scaled(marginRight_),
                               scaled(marginBottom_));
    request.flags = dialogFlags_ | psdEnablePageSetupHook |
                    (measureUnit_ == TMeasureUnit::muMillimeters ? psdInHundredthsOfMillimeters
                                                                 : psdInThousandthsOfInches);

    const std::optional<TPageSetupChoice> choice = dialog.Run(request);

    // The printer and the sheet first, so that the margins are clamped against the sheet
    // they were chosen for.
    if (choice) {
        if (choice->printer != printer_.CurrentPrinter()) printer_.SelectPrinter(choice->printer);
        if (choice->paper.isValid()) printer_.SetPaper(choice->paper);
        printer_.SetOrientation(choice->orientation);
    }
    SetOrientation(Orientation());

    // Whatever the outcome the margins come back from the dialog, at its precision.
    const QMargins margins = choice ? choice->margins : request.margins;
    SetMarginLeft(margins.left() / f);
    SetMarginTop(margins.top() / f);
    SetMarginRight(margins.right() / f);
    SetMarginBottom(margins.bottom() / f);
    ApplyMargins();

    if (SaveMargins) StoreMargins();
    return choice.has_value();
}
