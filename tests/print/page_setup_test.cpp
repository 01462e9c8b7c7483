// The stored margins (Marges) and the page setup dialog, answered by the test.
#include "print/fake_printer.h"
#include "print/page_setup_request.h"
#include "print/trichprinter.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

#include <gtest/gtest.h>

namespace {

// Every case starts without a Marges key and leaves none behind.
struct Marges : ::testing::Test {
    // The key is deleted before and after each case, so no case sees another's stored margins.
    Marges() { Clear(); }
    ~Marges() override { Clear(); }
    static void Clear() {
        TRegistry reg;
        reg.DeleteKey(marges::key);
    }
    static void Store(double left, double top, double bottom, double right, int unit,
                      int direction) {
        TRegistry reg;
        reg.OpenKey(marges::key, true);
        reg.WriteFloat("MarginLeft", left);
        reg.WriteFloat("MarginTop", top);
        reg.WriteFloat("MarginBottom", bottom);
        reg.WriteFloat("MarginRight", right);
        reg.WriteInteger("CodeMeasurement", unit);
        reg.WriteInteger("CodeDirection", direction);
        reg.CloseKey();
    }
    static bool KeyExists() { return TRegistry().KeyExists(marges::key); }

    FakePrinterService service;
};

// A dialog that keeps what it was shown and gives a scripted answer.
struct ScriptedDialog : TPageSetupDialog {
    // Without an answer it returns nothing, as a cancelled dialog does.
    std::optional<TPageSetupChoice> Run(const TPageSetupRequest& request) override {
        shown = request;
        ++runs;
        if (!answer) return std::nullopt;
        return answer(request);
    }
    std::function<TPageSetupChoice(const TPageSetupRequest&)> answer;
    TPageSetupRequest shown;
    int runs = 0;
};

TEST_F(Marges, WithoutTheKeyTheDefaultsStayAndNothingIsWritten) {
    TRichPrinter printer(service);
    // The defaults are 30, 25, 25 and 15 mm, portrait, and constructing the printer writes no key.
    EXPECT_EQ(printer.MarginTop(), 30);
    EXPECT_EQ(printer.MarginBottom(), 25);
    EXPECT_EQ(printer.MarginLeft(), 25);
    EXPECT_EQ(printer.MarginRight(), 15);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_FALSE(KeyExists());
}

TEST_F(Marges, StoredMarginsRoundTripAsEightByteDoubles) {
    {
        TRichPrinter printer(service);
        printer.SetMarginLeft(21.125);
        printer.SetMarginTop(33.3);
        printer.SetMarginBottom(17);
        printer.SetMarginRight(12.5);
        printer.SetOrientation(TPrinterOrientation::poLandscape);
        printer.StoreMargins();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(marges::key, false));
    // Exact equality holds because the stored values come back as the same doubles.
    EXPECT_EQ(reg.ReadFloat("MarginLeft"), 21.125);
    EXPECT_EQ(reg.ReadFloat("MarginTop"), 33.3);
    // Millimetres are stored as 1, and landscape as direction 0.
    EXPECT_EQ(reg.ReadInteger("CodeMeasurement"), 1);
    EXPECT_EQ(reg.ReadInteger("CodeDirection"), 0);
    reg.CloseKey();

    // The service is reset to portrait, so the landscape of the second printer can only come from
    // the key.
    service.SetOrientation(TPrinterOrientation::poPortrait);
    TRichPrinter again(service);
    EXPECT_EQ(again.MarginLeft(), 21.125);
    EXPECT_EQ(again.MarginTop(), 33.3);
    EXPECT_EQ(again.MarginBottom(), 17);
    EXPECT_EQ(again.MarginRight(), 12.5);
    EXPECT_EQ(again.Orientation(), TPrinterOrientation::poLandscape);
}

TEST_F(Marges, InchesAreRestoredInInchesAndClamped) {
    // Unit 0 reads as inches; a bottom of 0.001 inch lies inside the unprintable strip and is
    // raised to GutterBottom.
    Store(1, 1.5, 0.001, 2, 0, 1);
    TRichPrinter printer(service);
    EXPECT_EQ(printer.MeasureUnit(), TMeasureUnit::muInches);
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 1);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 1.5);
    EXPECT_DOUBLE_EQ(printer.MarginRight(), 2);
    EXPECT_DOUBLE_EQ(printer.MarginBottom(), printer.GutterBottom()); // below the strip
    // Any value other than 1 means inches and landscape.
    Store(25, 30, 25, 15, 7, 3);
    TRichPrinter other(service);
    EXPECT_EQ(other.MeasureUnit(), TMeasureUnit::muInches);
    EXPECT_EQ(other.Orientation(), TPrinterOrientation::poLandscape);
}

TEST_F(Marges, LandscapeIsSetAtConstructionAtEveryJobAndBeforeTheDialog) {
    // Direction 0 is landscape, so construction turns the service to landscape.
    Store(25, 30, 25, 15, 1, 0);
    TRichPrinter printer(service);
    EXPECT_EQ(service.Orientation(), TPrinterOrientation::poLandscape);
    service.SetOrientation(TPrinterOrientation::poPortrait);
    printer.BeginDoc();
    EXPECT_EQ(service.Orientation(), TPrinterOrientation::poLandscape);
    printer.EndDoc();
    service.SetOrientation(TPrinterOrientation::poPortrait);
    // With SaveMargins off, BeginDoc leaves the service's portrait as it was.
    printer.SaveMargins = false;
    printer.BeginDoc();
    EXPECT_EQ(service.Orientation(), TPrinterOrientation::poPortrait); // not read now
    printer.EndDoc();
    printer.SaveMargins = true;
    ScriptedDialog dialog;
    // The answer gives back exactly what was shown, so only the request is checked.
    dialog.answer = [](const TPageSetupRequest& shown) {
        return TPageSetupChoice{shown.printer, shown.paper, shown.orientation, shown.margins};
    };
    printer.PageSetup(dialog);
    EXPECT_EQ(dialog.shown.orientation, TPrinterOrientation::poLandscape);
}

TEST_F(Marges, AKeyMissingAValueFailsWithTheStoresError) {
    {
        TRegistry reg;
        reg.OpenKey(marges::key, true);
        reg.WriteInteger("CodeMeasurement", 1);
        reg.WriteFloat("MarginLeft", 40);
        reg.CloseKey();
    }
    try {
        TRichPrinter printer(service);
        FAIL() << "a damaged key was read";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Не удалось получить данные от 'MarginTop'");
    }
}

TEST_F(Marges, TheDialogIsShownTheMarginsInHundredthsOfAMillimetre) {
    TRichPrinter printer(service);
    // 25.004 mm is shown as 2500 hundredths; the remaining margins are 30, 15 and 25 mm.
    printer.SetMarginLeft(25.004);
    ScriptedDialog dialog; // cancelled
    EXPECT_FALSE(printer.PageSetup(dialog));
    EXPECT_EQ(dialog.shown.margins, QMargins(2500, 3000, 1500, 2500));
    EXPECT_EQ(dialog.shown.unit, TMeasureUnit::muMillimeters);
    EXPECT_TRUE(dialog.shown.flags & psdInHundredthsOfMillimeters);
    EXPECT_TRUE(dialog.shown.flags & psdMargins);
    EXPECT_TRUE(dialog.shown.flags & psdEnablePageSetupHook);
    EXPECT_EQ(dialog.shown.printers, (QStringList{"Офис", "Печать в файл PDF"}));
    EXPECT_EQ(dialog.shown.printer, "Офис");
    // Cancelled, the margins still come back from the dialog, at its precision, and are kept.
    EXPECT_EQ(printer.MarginLeft(), 25);
    EXPECT_TRUE(KeyExists());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(marges::key, false));
    EXPECT_EQ(reg.ReadFloat("MarginLeft"), 25);
}

TEST_F(Marges, InInchesTheDialogWorksInThousandths) {
    TRichPrinter printer(service);
    printer.SetMeasureUnit(TMeasureUnit::muInches);
    ScriptedDialog dialog;
    // 1000, 1250, 500 and 750 thousandths are 1, 1.25, 0.5 and 0.75 inches.
    dialog.answer = [](const TPageSetupRequest& shown) {
        return TPageSetupChoice{shown.printer, shown.paper, shown.orientation,
                                QMargins(1000, 1250, 500, 750)};
    };
    EXPECT_TRUE(printer.PageSetup(dialog));
    EXPECT_TRUE(dialog.shown.flags & psdInThousandthsOfInches);
    // 25 mm / 25.4 ≈ 0.984 inch, shown as 984 thousandths.
    EXPECT_EQ(dialog.shown.margins, QMargins(984, 1181, 591, 984)); // 25, 30, 15, 25 mm
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 1);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 1.25);
    EXPECT_DOUBLE_EQ(printer.MarginRight(), 0.5);
    EXPECT_DOUBLE_EQ(printer.MarginBottom(), 0.75);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(marges::key, false));
    EXPECT_EQ(reg.ReadInteger("CodeMeasurement"), 0);
    EXPECT_EQ(reg.ReadFloat("MarginTop"), 1.25);
}

TEST_F(Marges, AConfirmedChoiceChangesPrinterPaperAndOrientation) {
    TRichPrinter printer(service);
    ScriptedDialog dialog;
    dialog.answer = [](const TPageSetupRequest& shown) {
        // papersOf answers from the service, which gives the file printer A4 and A5.
        EXPECT_EQ(shown.papersOf("Печать в файл PDF").size(), 2);
        return TPageSetupChoice{"Печать в файл PDF", QPageSize(QPageSize::A5),
                                TPrinterOrientation::poLandscape, QMargins(1000, 1000, 1000, 1000)};
    };
    EXPECT_TRUE(printer.PageSetup(dialog));
    EXPECT_EQ(service.CurrentPrinter(), "Печать в файл PDF");
    EXPECT_EQ(service.Paper().id(), QPageSize::A5);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poLandscape);
    // 1000 hundredths of a millimetre is 10 mm.
    EXPECT_EQ(printer.MarginLeft(), 10);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(marges::key, false));
    EXPECT_EQ(reg.ReadInteger("CodeDirection"), 0);
}

TEST_F(Marges, WithoutSaveMarginsNothingIsReadOrWritten) {
    TRichPrinter printer(service);
    // SaveMargins is turned off before the key is stored, so the dialog shows the 25 mm default,
    // not 40, and the key keeps 40.
    printer.SaveMargins = false;
    Store(40, 40, 40, 40, 1, 1);
    ScriptedDialog dialog;
    printer.PageSetup(dialog);
    EXPECT_EQ(dialog.shown.margins.left(), 2500);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(marges::key, false));
    EXPECT_EQ(reg.ReadFloat("MarginLeft"), 40);
}

TEST(DialogOptions, AreNormalisedAndGiveTheDialogFlags) {
    FakePrinterService service;
    TRichPrinter printer(service);
    const struct {
        TPageOptions written, kept;
        quint32 flags;
    } cases[] = {
        {poMargins, poMargins, psdMargins},
        {poDisableMargins | poMargins, poDisableMargins, psdDisableMargins},
        {poDisableMargins, poDisableMargins, psdDisableMargins},
        {0, 0, 0},
        {poMargins | poDisableOrientation | poDisablePaper | poDisablePrinter,
         poMargins | poDisableOrientation | poDisablePaper | poDisablePrinter,
         psdMargins | psdDisableOrientation | psdDisablePaper | psdDisablePrinter},
    };
    EXPECT_EQ(printer.Options_Dialog(), poMargins); // after construction
    EXPECT_EQ(printer.DialogFlags(), quint32(psdMargins));
    // poDisableMargins overrides poMargins, which is dropped when written, and each kept option
    // maps to its psd flag.
    for (const auto& c : cases) {
        printer.SetOptions_Dialog(c.written);
        EXPECT_EQ(printer.Options_Dialog(), c.kept) << int(c.written);
        EXPECT_EQ(printer.DialogFlags(), c.flags) << int(c.written);
    }
}

TEST(DialogOptions, DisabledPartsReachTheDialog) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.SaveMargins = false;
    // poMargins is dropped next to poDisableMargins, so margins and printer reach the dialog
    // disabled.
    printer.SetOptions_Dialog(poDisableMargins | poMargins | poDisablePrinter);
    ScriptedDialog dialog;
    printer.PageSetup(dialog);
    EXPECT_FALSE(dialog.shown.MarginsEnabled());
    EXPECT_FALSE(dialog.shown.PrinterEnabled());
    EXPECT_TRUE(dialog.shown.PaperEnabled());
    EXPECT_TRUE(dialog.shown.OrientationEnabled());
}

TEST(CenterDialog, SitsCentredAcrossAndAtAThirdOfTheFreeHeight) {
    // (1024 − 400) / 2 = 312 and (768 − 300) / 3 = 156. A larger dialog goes negative: −76 / 2 =
    // −38, and −32 / 3 is truncated to −10.
    EXPECT_EQ(CenterDialog(QSize(400, 300), QSize(1024, 768)), QPoint(312, 156));
    EXPECT_EQ(CenterDialog(QSize(1024, 768), QSize(1024, 768)), QPoint(0, 0));
    EXPECT_EQ(CenterDialog(QSize(1100, 800), QSize(1024, 768)), QPoint(-38, -10));
}

} // namespace
