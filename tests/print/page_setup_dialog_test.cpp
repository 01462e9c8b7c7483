// The page setup window: what it offers, in Russian, and what it gives back.
#include "print/page_setup_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// Hundredths of a millimetre (2500 is 25 mm) or thousandths of an inch, with the second printer
// and A5 preselected.
TPageSetupRequest Request(TMeasureUnit unit = TMeasureUnit::muMillimeters) {
    TPageSetupRequest request;
    request.printers = {"Офис", "Печать в файл PDF"};
    request.printer = "Печать в файл PDF";
    // "Офис" offers Letter only; any other printer offers A4 and A5.
    request.papersOf = [](const QString& printer) {
        if (printer == "Офис") return QList<QPageSize>{QPageSize(QPageSize::Letter)};
        return QList<QPageSize>{QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)};
    };
    request.paper = QPageSize(QPageSize::A5);
    request.unit = unit;
    request.margins = unit == TMeasureUnit::muMillimeters ? QMargins(2500, 3000, 1500, 2500)
                                                          : QMargins(984, 1181, 591, 984);
    request.flags = psdMargins;
    return request;
}

TEST(PageSetupForm, OffersThePrintersPaperOrientationAndMarginsInRussian) {
    PageSetupForm form(Request());
    EXPECT_EQ(form.windowTitle(), "Параметры страницы");
    ASSERT_EQ(form.PrinterBox()->count(), 2);
    EXPECT_EQ(form.PrinterBox()->currentText(), "Печать в файл PDF");
    EXPECT_EQ(form.PaperBox()->count(), 2);
    EXPECT_EQ(form.PaperBox()->currentText(), QPageSize(QPageSize::A5).name());
    // The boxes follow the QMargins order (left, top, right, bottom) and show the request's unit:
    // 2500 hundredths is 25 mm.
    EXPECT_DOUBLE_EQ(form.MarginBox(0)->value(), 25);
    EXPECT_DOUBLE_EQ(form.MarginBox(1)->value(), 30);
    QStringList titles;
    for (const QGroupBox* group : form.findChildren<QGroupBox*>()) titles << group->title();
    EXPECT_EQ(titles, (QStringList{"Принтер", "Ориентация", "Поля (мм)"}));
    // Unchanged, it gives back what it was shown.
    const TPageSetupChoice choice = form.Choice();
    EXPECT_EQ(choice.printer, "Печать в файл PDF");
    EXPECT_EQ(choice.paper.id(), QPageSize::A5);
    EXPECT_EQ(choice.orientation, TPrinterOrientation::poPortrait);
    EXPECT_EQ(choice.margins, QMargins(2500, 3000, 1500, 2500));
}

TEST(PageSetupForm, AnotherPrinterBringsItsPapersAndTheChoiceIsGivenBack) {
    PageSetupForm form(Request(TMeasureUnit::muInches));
    EXPECT_DOUBLE_EQ(form.MarginBox(2)->value(), 0.591);
    // Choosing another printer refills the paper list from papersOf, leaving only Letter.
    form.PrinterBox()->setCurrentText("Офис");
    ASSERT_EQ(form.PaperBox()->count(), 1);
    form.LandscapeButton()->setChecked(true);
    form.MarginBox(0)->setValue(1.25);
    const TPageSetupChoice choice = form.Choice();
    EXPECT_EQ(choice.printer, "Офис");
    EXPECT_EQ(choice.paper.id(), QPageSize::Letter);
    EXPECT_EQ(choice.orientation, TPrinterOrientation::poLandscape);
    // 1.25 inches become 1250 thousandths; the margins left untouched come back as given.
    EXPECT_EQ(choice.margins, QMargins(1250, 1181, 591, 984));
}

TEST(PageSetupForm, DisabledPartsCannotBeChanged) {
    TPageSetupRequest request = Request();
    request.flags = psdDisableMargins | psdDisablePrinter | psdDisablePaper | psdDisableOrientation;
    PageSetupForm form(request);
    EXPECT_FALSE(form.PrinterBox()->isEnabled());
    EXPECT_FALSE(form.PaperBox()->isEnabled());
    EXPECT_FALSE(form.LandscapeButton()->isEnabled());
    EXPECT_FALSE(form.MarginBox(0)->isEnabled());
    // The value is set in code on a disabled box, and Choice still gives back the request's
    // margins.
    form.MarginBox(0)->setValue(99);
    EXPECT_EQ(form.Choice().margins, request.margins);
}

} // namespace
