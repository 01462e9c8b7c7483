// The margins, unit and orientation kept in the settings store (Marges).
#include "print/trichprinter.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

void TRichPrinter::LoadMargins() {
    TRegistry reg;
    TPrinterOrientation orientation;
    // Opens the key without creating it.
    if (reg.OpenKey(marges::key, false)) {
        // Present values are read as they are; a missing one is the store's error.
        SetMeasureUnit(reg.ReadInteger(marges::CodeMeasurement.name) == 1
                           ? TMeasureUnit::muMillimeters
                           : TMeasureUnit::muInches);
        // The unit was set first, so these values are clamped as lengths in that unit. Code 1
        // means millimetres and any other code means inches.
        SetMarginLeft(reg.ReadFloat(marges::MarginLeft.name));
        SetMarginTop(reg.ReadFloat(marges::MarginTop.name));
        SetMarginBottom(reg.ReadFloat(marges::MarginBottom.name));
        SetMarginRight(reg.ReadFloat(marges::MarginRight.name));
        // Code 1 means portrait; any other code means landscape.
        orientation = reg.ReadInteger(marges::CodeDirection.name) == 1
                          ? TPrinterOrientation::poPortrait
                          : TPrinterOrientation::poLandscape;
    } else {
        // With no stored key, the current values are re-clamped against the current sheet.
        SetMarginLeft(marginLeft_);
        SetMarginTop(marginTop_);
        SetMarginBottom(marginBottom_);
        SetMarginRight(marginRight_);
        SetMeasureUnit(measureUnit_);
        orientation = Orientation();
    }
    // The orientation is applied last in both branches.
    SetOrientation(orientation);
}

// Opens or creates the key. The codes written are the ones LoadMargins reads back.
void TRichPrinter::StoreMargins() {
    TRegistry reg;
    reg.OpenKey(marges::key, true);
    Write(reg, marges::MarginLeft, marginLeft_);
    Write(reg, marges::MarginTop, marginTop_);
    Write(reg, marges::MarginBottom, marginBottom_);
    Write(reg, marges::MarginRight, marginRight_);
    Write(reg, marges::CodeMeasurement, measureUnit_ == TMeasureUnit::muMillimeters ? 1 : 0);
    Write(reg, marges::CodeDirection, Orientation() == TPrinterOrientation::poPortrait ? 1 : 0);
    reg.CloseKey();
}
