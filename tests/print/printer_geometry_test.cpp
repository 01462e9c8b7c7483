// Units, the sheet, the bands and the body of the printer component, with and without a
// printer, and the margins' clamping.
#include "print/fake_printer.h"
#include "print/printer_errors.h"
#include "print/rounding.h"
#include "print/trichprinter.h"

#include <gtest/gtest.h>

namespace {

struct NoPrinter : ::testing::Test {
    // Makes the fake report no printer, so the component falls back to a fixed sheet.
    NoPrinter() { service.noPrinter = true; }
    FakePrinterService service;
};

// Ties go to the even neighbour (2.5 gives 2, -1.5 gives -2); other values round to the nearest,
// and 448.8188 is the 19 mm left band at 600 dpi. Truncate drops the fraction toward zero.
TEST(Rounding, TiesGoToTheEvenNeighbour) {
    const struct {
        double value;
        long long rounded;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},        {-0.5, 0},
                 {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {448.8188, 449}, {-2.6, -3}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(Truncate(-2.9), -2);
    EXPECT_EQ(Truncate(2.9), 2);
}

// Without a printer, millimetres give a 210 by 297 sheet and inches an 8.5 by 11 one; each page
// size is the sheet less its two gutters (210 - 6 - 6 = 198, 297 - 6 - 7 = 284).
TEST_F(NoPrinter, TheSheetIsTheFixedOneInEitherUnit) {
    TRichPrinter printer(service);
    const struct {
        TMeasureUnit unit;
        double width, height, pageWidth, pageHeight, left, top, right, bottom;
    } cases[] = {
        {TMeasureUnit::muMillimeters, 210, 297, 198, 284, 6, 6, 6, 7},
        {TMeasureUnit::muInches, 8.5, 11, 8, 10.5, 0.25, 0.25, 0.25, 0.25},
    };
    for (const auto& c : cases) {
        printer.SetMeasureUnit(c.unit);
        EXPECT_DOUBLE_EQ(printer.PhysicalWidth(), c.width);
        EXPECT_DOUBLE_EQ(printer.PhysicalHeight(), c.height);
        EXPECT_DOUBLE_EQ(printer.PageWidth(), c.pageWidth);
        EXPECT_DOUBLE_EQ(printer.PageHeight(), c.pageHeight);
        EXPECT_DOUBLE_EQ(printer.GutterLeft(), c.left);
        EXPECT_DOUBLE_EQ(printer.GutterTop(), c.top);
        EXPECT_DOUBLE_EQ(printer.GutterRight(), c.right);
        EXPECT_DOUBLE_EQ(printer.GutterBottom(), c.bottom);
    }
}

// Pixels are margin minus gutter at 600 dpi: left 19 mm ≈ 448.8 gives 449, top 24 mm ≈ 566.9 gives
// 567, right 9 mm ≈ 212.6 gives 213, bottom 18 mm ≈ 425.2 gives 425. The body is the 198 by 284 mm
// page (4677 by 6709 pixels) less these.
TEST_F(NoPrinter, TheDefaultMarginsGiveTheBandsAndBodyAtSixHundredPixelsPerInch) {
    TRichPrinter printer(service);
    EXPECT_EQ(printer.MarginTop(), 30);
    EXPECT_EQ(printer.MarginBottom(), 25);
    EXPECT_EQ(printer.MarginLeft(), 25);
    EXPECT_EQ(printer.MarginRight(), 15);
    EXPECT_EQ(printer.LineHeight(), 10);
    EXPECT_EQ(printer.LeftPixels(), 449);
    EXPECT_EQ(printer.TopPixels(), 567);
    EXPECT_EQ(printer.RightPixels(), 213);
    EXPECT_EQ(printer.BottomPixels(), 425);
    EXPECT_EQ(printer.BodyWidth(), 4015);
    EXPECT_EQ(printer.BodyHeight(), 5717);
    EXPECT_EQ(printer.BodyRect(), QRect(449, 567, 4015, 5717));
    // 449 * 2.4 = 1077.6, 567 * 2.4 = 1360.8, 4464 * 2.4 = 10713.6, 6284 * 2.4 = 15081.6
    EXPECT_EQ(printer.BodyRectTwips(), (TTwipsRect{1077, 1360, 10713, 15081}));
}

// Without a printer the title reads "<Неизвестный>", the orientation stays portrait and both
// setters are ignored; the header and footer font falls back to Courier New.
TEST_F(NoPrinter, TheValuesOfThePrinterItselfFallBack) {
    TRichPrinter printer(service);
    EXPECT_EQ(printer.Title(), "<Неизвестный>");
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_FALSE(printer.Printing());
    printer.SetTitle("Письмо");                               // dropped
    printer.SetOrientation(TPrinterOrientation::poLandscape); // dropped
    EXPECT_EQ(printer.Title(), "<Неизвестный>");
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(printer.Font_HeaderFooter().Name, "Courier New");
}

// 25.4 mm and 1 inch both map to 600 pixels, and back again, in either unit.
TEST_F(NoPrinter, UnitsConvertAtSixHundredPixelsPerInch) {
    TRichPrinter printer(service);
    EXPECT_EQ(printer.UnitsToPixelsX(25.4), 600);
    EXPECT_EQ(printer.UnitsToPixelsY(25.4), 600);
    EXPECT_DOUBLE_EQ(printer.PixelsToUnitsX(600), 25.4);
    EXPECT_DOUBLE_EQ(printer.PixelsToUnitsY(300), 12.7);
    printer.SetMeasureUnit(TMeasureUnit::muInches);
    EXPECT_EQ(printer.UnitsToPixelsX(1), 600);
    EXPECT_EQ(printer.UnitsToPixelsY(0.5), 300);
    EXPECT_DOUBLE_EQ(printer.PixelsToUnitsX(150), 0.25);
}

// Pixels are millimetres / 25.4 * dpi, ties to even: 2 mm gives 47.24 → 47 at 600 dpi, 23.62 → 24
// at 300 dpi and 94.49 → 94 at 1200 dpi.
TEST(Units, FollowThePrintersResolutionWithTiesToEven) {
    const struct {
        int dpi;
        double millimetres;
        int pixels;
    } cases[] = {
        {300, 25.4, 300}, {600, 25.4, 600}, {1200, 25.4, 1200}, {600, 2, 47},
        {300, 2, 24},     {1200, 2, 94},    {100, 0.127, 0}, // 0.5 pixel: ties to even gives 0
        {100, 0.381, 2},                                     // 1.5 pixels: 2
        {100, 0.635, 2},                                     // 2.5 pixels: 2
    };
    for (const auto& c : cases) {
        FakePrinterService service(c.dpi);
        TRichPrinter printer(service);
        EXPECT_EQ(printer.UnitsToPixelsX(c.millimetres), c.pixels) << c.dpi << " " << c.millimetres;
        EXPECT_EQ(printer.UnitsToPixelsY(c.millimetres), c.pixels) << c.dpi << " " << c.millimetres;
    }
}

// With a resolution of 0, PixelsToUnits works as at 600 dpi, so 600 pixels are still 25.4 mm,
// while UnitsToPixels multiplies by 0 and gives 0.
TEST(Units, AResolutionOfZeroReadsAsSixHundredForPixelsToUnits) {
    FakePrinterService service;
    service.caps.logPixelsX = 0;
    TRichPrinter printer(service);
    EXPECT_DOUBLE_EQ(printer.PixelsToUnitsX(600), 25.4);
    EXPECT_EQ(printer.UnitsToPixelsX(25.4), 0);
}

// Changing the unit converts every stored length: 30 mm becomes 1.1811 inches and 50.8 mm exactly
// 2 inches, the body rectangle stays put, and switching back restores the millimetre values.
TEST(Units, SwitchingToInchesAndBackConvertsEveryLength) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.DefaultColumnWidth = 50.8;
    const QRect body = printer.BodyRect();
    printer.SetMeasureUnit(TMeasureUnit::muInches);
    EXPECT_NEAR(printer.MarginTop(), 1.1811023622, 1e-9);
    EXPECT_NEAR(printer.MarginLeft(), 25 / 25.4, 1e-12);
    EXPECT_NEAR(printer.BorderOffset, 2 / 25.4, 1e-12);
    EXPECT_DOUBLE_EQ(printer.DefaultColumnWidth, 2);
    EXPECT_NEAR(printer.LogoWidth, 25 / 25.4, 1e-12);
    EXPECT_NEAR(printer.LogoHeight, 20 / 25.4, 1e-12);
    EXPECT_EQ(printer.BodyRect(), body); // the body stays where it was
    printer.SetMeasureUnit(TMeasureUnit::muMillimeters);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 30);
    EXPECT_DOUBLE_EQ(printer.MarginBottom(), 25);
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 25);
    EXPECT_DOUBLE_EQ(printer.MarginRight(), 15);
    EXPECT_DOUBLE_EQ(printer.BorderOffset, 2);
    EXPECT_DOUBLE_EQ(printer.LogoWidth, 25);
}

// Below the range a margin becomes its own gutter (6 mm, or 7 mm at the bottom); above it, the
// sheet less the opposite gutter (297 - 7 for the top); a value at the bound or inside, such as
// 20.5, is kept.
TEST_F(NoPrinter, MarginsAreClampedAtBothBoundsLowerFirst) {
    TRichPrinter printer(service);
    const struct {
        void (TRichPrinter::*set)(double);
        double (TRichPrinter::*get)() const;
        double below, lower, above, upper;
    } cases[] = {
        {&TRichPrinter::SetMarginTop, &TRichPrinter::MarginTop, 1, 6, 500, 297 - 7},
        {&TRichPrinter::SetMarginBottom, &TRichPrinter::MarginBottom, 1, 7, 500, 297 - 6},
        {&TRichPrinter::SetMarginLeft, &TRichPrinter::MarginLeft, -3, 6, 400, 210 - 6},
        {&TRichPrinter::SetMarginRight, &TRichPrinter::MarginRight, 0, 6, 400, 210 - 6},
    };
    for (const auto& c : cases) {
        (printer.*c.set)(c.below);
        EXPECT_DOUBLE_EQ((printer.*c.get)(), c.lower);
        (printer.*c.set)(c.above);
        EXPECT_DOUBLE_EQ((printer.*c.get)(), c.upper);
        (printer.*c.set)(c.upper);
        EXPECT_DOUBLE_EQ((printer.*c.get)(), c.upper);
        (printer.*c.set)(20.5);
        EXPECT_DOUBLE_EQ((printer.*c.get)(), 20.5);
    }
}

// Margins of 120 + 120 mm exceed the 210 mm sheet, yet the body comes out 0 wide rather than
// negative, and the same holds for the height.
TEST_F(NoPrinter, MarginsThatMeetGiveABodyOfNoExtentNeverANegativeOne) {
    TRichPrinter printer(service);
    printer.SetMarginLeft(120);
    printer.SetMarginRight(120);
    EXPECT_EQ(printer.BodyWidth(), 0);
    printer.SetMarginTop(200);
    printer.SetMarginBottom(200);
    EXPECT_EQ(printer.BodyHeight(), 0);
    EXPECT_EQ(printer.BodyRect().size(), QSize(0, 0));
}

// With margins of 150 + 100 mm on a 210 mm sheet, RequireRoomForText throws ELinePrinter with a
// Russian message; a 290 mm top margin with the 25 mm bottom margin on 297 mm is refused the same
// way.
TEST_F(NoPrinter, AJobWithoutRoomForTextIsRefusedInRussian) {
    TRichPrinter printer(service);
    EXPECT_NO_THROW(printer.RequireRoomForText());
    printer.SetMarginLeft(150);
    printer.SetMarginRight(100);
    try {
        printer.RequireRoomForText();
        FAIL() << "no refusal";
    } catch (const ELinePrinter& e) {
        EXPECT_TRUE(e.Message().contains("не остается места")) << e.Message().toStdString();
    }
    printer.SetMarginRight(15);
    printer.SetMarginTop(290);
    EXPECT_THROW(printer.RequireRoomForText(), ELinePrinter);
}

// At 300 dpi the fake's own 71-pixel strips are used instead of the fixed 6 mm ones, so the gutter
// is 71 / 300 * 25.4 ≈ 6.011 mm.
TEST(Geometry, ThePrintersOwnSheetGivesTheBands) {
    FakePrinterService service(300);
    TRichPrinter printer(service);
    // Strips of 71 pixels (6 mm) at 300 dpi: 25 mm - 71 px -> 295.3 - 71 = 224.3 ...
    const double gutterLeft = 71 / 300.0 * 25.4;
    EXPECT_DOUBLE_EQ(printer.GutterLeft(), gutterLeft);
    EXPECT_EQ(printer.LeftPixels(), int(RoundHalfEven((25 - gutterLeft) / 25.4 * 300)));
    EXPECT_EQ(printer.LeftPixels(), 224);
    EXPECT_EQ(printer.BodyWidth(), 2339 - printer.LeftPixels() - printer.RightPixels());
}

// ApplyMargins clamps the stored margins again against the current caps, so the 200 mm left margin
// is cut to the narrow sheet's width less its right gutter.
TEST(Geometry, ApplyMarginsReclampsAgainstANewSheet) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.SetMarginLeft(200);
    EXPECT_NEAR(printer.MarginLeft(), 200, 1e-9);
    service.caps.physicalWidth = 2000; // a narrow sheet
    service.caps.pageWidth = 1716;
    printer.ApplyMargins();
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), printer.PhysicalWidth() - printer.GutterRight());
}

} // namespace
