// The printer component during a job: the changes it refuses, the job steps' failures in its
// own words, and pages drawn on page pictures instead of the printer.
#include "print/fake_printer.h"
#include "print/page_surfaces.h"
#include "print/painter_surface.h"
#include "print/printer_errors.h"
#include "print/recording_device.h"
#include "print/status_display.h"
#include "print/trichprinter.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

namespace {

using Step = FakePrinterService::Step;
using Failure = FakePrinterService::Failure;

QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ELinePrinter& e) {
        return e.Message();
    }
    return "(nothing refused)";
}

// Opens a job and checks that each setter is refused with the component's own message. The values
// held before the job must survive, and orientation must be changeable again once EndDoc closes
// the job.
TEST(DuringAJob, ChangesOfMarginsUnitTitleAndOrientationAreRefused) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.SetTitle("Письмо");
    printer.BeginDoc();
    ASSERT_TRUE(printer.Printing());
    const QString margins = "Пока идет печать нельзя менять отступы";
    // The four margin setters and the measure unit share one refusal text, so one expected string
    // covers all five calls.
    EXPECT_EQ(MessageOf([&] { printer.SetMarginTop(40); }), margins);
    EXPECT_EQ(MessageOf([&] { printer.SetMarginBottom(40); }), margins);
    EXPECT_EQ(MessageOf([&] { printer.SetMarginLeft(40); }), margins);
    EXPECT_EQ(MessageOf([&] { printer.SetMarginRight(40); }), margins);
    EXPECT_EQ(MessageOf([&] { printer.SetMeasureUnit(TMeasureUnit::muInches); }), margins);
    EXPECT_EQ(MessageOf([&] { printer.SetTitle("Другое"); }),
              "Пока идет печать нельзя поменять титул");
    EXPECT_EQ(MessageOf([&] { printer.SetOrientation(TPrinterOrientation::poLandscape); }),
              "Пока идет печать нельзя менять ориентацию");
    EXPECT_NO_THROW(printer.ApplyMargins()); // does nothing while printing
    // 30 is what the top margin holds before the refused SetMarginTop(40); the value must be
    // untouched.
    EXPECT_EQ(printer.MarginTop(), 30);
    EXPECT_EQ(printer.MeasureUnit(), TMeasureUnit::muMillimeters);
    EXPECT_EQ(printer.Title(), "Письмо");
    // Orientation is read back from the service, because a permitted SetOrientation after EndDoc
    // shows up there.
    EXPECT_EQ(service.Orientation(), TPrinterOrientation::poPortrait);
    printer.EndDoc();
    EXPECT_NO_THROW(printer.SetOrientation(TPrinterOrientation::poLandscape));
    EXPECT_EQ(service.Orientation(), TPrinterOrientation::poLandscape);
}

// Each case gets a fresh service and printer, so a failure armed for one step never carries into
// the next case.
TEST(JobSteps, FailuresOfThePrinterAreToldInTheComponentsWords) {
    const struct {
        Step step;
        Failure failure;
        QString message;
    } cases[] = {
        {Step::BeginDoc, Failure::InOut, "Ошибка вывода на принтер"},
        {Step::BeginDoc, Failure::Printer, "Не удается начать печать"},
        {Step::NewPage, Failure::InOut, "Не удается подготовить новую страницу"},
        {Step::NewPage, Failure::Printer, "Не удается напечатать новую страницу"},
        {Step::EndDoc, Failure::InOut, "Не удается подготовить файл для печати"},
        {Step::EndDoc, Failure::Printer, "Не удается закончить печать"},
    };
    for (const auto& c : cases) {
        FakePrinterService service;
        TRichPrinter printer(service);
        int ended = 0;
        printer.OnEndDoc = [&](TRichPrinter&) { ++ended; };
        // Arms the fake so that only this step reports this kind of failure.
        service.failures[c.step] = c.failure;
        // The three steps run in order inside one action, so the first failing step throws and the
        // later ones never run; a BeginDoc failure never reaches NewPage.
        const QString message = MessageOf([&] {
            printer.BeginDoc();
            printer.NewPage();
            printer.EndDoc();
        });
        EXPECT_EQ(message, c.message);
        // A failing end of the job still ends it for the component.
        if (c.step == Step::EndDoc) {
            EXPECT_EQ(ended, 1);
        }
    }
}

// With StartPageNumber 5, BeginDoc announces page 5 and each NewPage returns and announces the
// next number, giving 5, 6, 7. The service sees three pages: one opened by BeginDoc and two by
// NewPage.
TEST(JobSteps, PagesAreNumberedFromTheStartAndEachIsAnnounced) {
    FakePrinterService service;
    TRichPrinter printer(service);
    std::vector<quint32> announced;
    QStringList events;
    printer.OnBeginDoc = [&](TRichPrinter&) { events << "begin"; };
    printer.OnNewPage = [&](TRichPrinter& p) { announced.push_back(p.PageNumber()); };
    printer.OnEndDoc = [&](TRichPrinter&) { events << "end"; };
    printer.StartPageNumber = 5;
    printer.BeginDoc();
    EXPECT_EQ(printer.NewPage(), 6u);
    EXPECT_EQ(printer.NewPage(), 7u);
    printer.EndDoc();
    EXPECT_EQ(announced, (std::vector<quint32>{5, 6, 7}));
    // OnBeginDoc and OnEndDoc fire exactly once each, in that order, around the page
    // announcements.
    EXPECT_EQ(events, (QStringList{"begin", "end"}));
    EXPECT_EQ(service.pages.size(), 3u);
    EXPECT_FALSE(printer.Printing());
}

// Preview pages as pictures in the printer's pixels.
struct PicturePages : TPageSurfaces {
    // The resolution is kept so that each page's PainterSurface draws in the printer's pixels, 600
    // per inch in the preview test.
    explicit PicturePages(int resolution) : dpi(resolution) {}
    // Opens a new picture, points the shared painter at it and wraps it in a fresh surface.
    // Assigning the new surface destroys the previous page's one, so a reference returned earlier
    // must not be used after the next StartPage.
    TSurface& StartPage() override {
        pictures.push_back(std::make_unique<QPicture>());
        painter.begin(pictures.back().get());
        surface = std::make_unique<PainterSurface>(&painter, dpi);
        return *surface;
    }
    // Ending the painter completes the picture so it can be replayed; lastSeen keeps the flag from
    // the most recent call only.
    void FinishPage(bool last) override {
        painter.end();
        lastSeen = last;
    }
    int dpi;
    QPainter painter;
    std::unique_ptr<PainterSurface> surface;
    // Pictures are held through unique_ptr so each keeps its address while the vector grows, since
    // the painter holds a pointer to the back one.
    std::vector<std::unique_ptr<QPicture>> pictures;
    bool lastSeen = false;
};

// Preview sends every page to PicturePages: BeginDoc starts the first picture and NewPage the
// second, while the service receives no pages at all.
TEST(Previewing, DrawsThePagesOnPicturesAndLeavesThePrinterAlone) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.SetTitle("Черновик");
    PicturePages pages(600);
    printer.BeginPreviewRendering(pages);
    printer.StartPageNumber = 1;
    printer.BeginDoc();
    EXPECT_TRUE(printer.Previewing());
    EXPECT_FALSE(printer.Printing());
    // Margins may change here because Printing() is false during preview; the refusal only applies
    // to a job on the printer.
    EXPECT_NO_THROW(printer.SetMarginTop(40)); // no job is open on the printer
    printer.NewPage();
    printer.EndDoc();
    EXPECT_FALSE(printer.Previewing());
    EXPECT_TRUE(pages.lastSeen);
    EXPECT_TRUE(service.pages.empty());
    ASSERT_EQ(pages.pictures.size(), 2u);
    // Replays the second page at the same 600 dpi it was drawn at; its texts must contain the
    // title and the page number 2, counted from StartPageNumber 1.
    const auto second = Replay(*pages.pictures[1], 600);
    EXPECT_NE(second->Find("Черновик"), nullptr);
    EXPECT_NE(second->Find("2"), nullptr);
    // Back on the printer's canvas.
    EXPECT_EQ(&printer.Surface(), &service.Canvas());
}

// Logs each Show as "status|title|page" and each Close as "closed", so the whole sequence can be
// compared as one list.
struct RecordedStatus : TStatusDisplay {
    void Show(const QString& status, const QString& title, quint32 page) override {
        shown << QString("%1|%2|%3").arg(status, title).arg(page);
    }
    void Close() override { shown << "closed"; }
    QStringList shown;
};

// The first status comes before any page exists, so its page is 0; the page status then shows page
// 1, followed by the closing status and Close. With ShowProgress off, the per-page status must no
// longer appear.
TEST(JobSteps, TheStatusFollowsTheJobAndClosesAtItsEnd) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.SetTitle("Т");
    RecordedStatus status;
    printer.SetStatusDisplay(&status);
    printer.StartPageNumber = 1;
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(status.shown, (QStringList{"Подготовка к печати|Т|0", "Подготовка страниц|Т|1",
                                         "Заверщение печати|Т|1", "closed"}));
    status.shown.clear();
    printer.ShowProgress = false;
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_FALSE(status.shown.contains("Подготовка страниц|Т|1"));
}

// After AdjustFontResolution, the line height must equal the height of "M" measured on a 600 dpi
// surface.
TEST(LineHeight, IsTheHeightOfMOutsideAJobAndTenWithoutAPrinter) {
    FakePrinterService service;
    TRichPrinter printer(service);
    printer.AdjustFontResolution();
    printer.UpdateLineHeight();
    // A surface with no painter, used only to measure text at 600 dpi for the expected value.
    PainterSurface surface(nullptr, 600);
    surface.SetFontResolution(600);
    EXPECT_EQ(printer.LineHeight(), surface.TextHeight("M"));
    EXPECT_GT(printer.LineHeight(), 60);
    // With no printer present, UpdateLineHeight falls back to 10.
    service.noPrinter = true;
    printer.UpdateLineHeight();
    EXPECT_EQ(printer.LineHeight(), 10);
}

// Before adjustment the surface measures fonts at 96 dpi and after it at 600, while the point size
// stays 12. The line height therefore grows by about 600 / 96 = 6.25, give or take 0.5 for
// rounding of font metrics.
TEST(FontResolution, AFontFromTheScreenIsSmallUntilAdjusted) {
    FakePrinterService service;
    TRichPrinter printer(service);
    TFontAttributes font;
    font.Size = 12;
    printer.SetFont_HeaderFooter(font);
    EXPECT_EQ(printer.Surface().FontResolution(), 96);
    const int screenHeight = printer.LineHeight();
    printer.AdjustFontResolution();
    printer.UpdateLineHeight();
    EXPECT_EQ(printer.Surface().FontResolution(), 600);
    EXPECT_EQ(printer.Font_HeaderFooter().Size, 12); // the size in points stays
    EXPECT_NEAR(double(printer.LineHeight()) / screenHeight, 600.0 / 96, 0.5);
}

} // namespace
