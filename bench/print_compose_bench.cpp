// Composing the pages of a 5 MB text as a preview does: the format range plus the decoration
// (header, footer, borders) of every page, each page recorded onto a page picture in the
// printer's pixels (the built-in PDF printer, 1200 pixels per inch).
#include "bench/sample_text.h"
#include "codepage/tconv.h"
#include "print/page_surfaces.h"
#include "print/painter_surface.h"
#include "print/qt_printer_service.h"
#include "print/trichprinter.h"
#include "richedit/format_range.h"
#include "richedit/text_stream.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace {

const QTextDocument& FiveMegabytes() {
    static const std::unique_ptr<QTextDocument> doc = [] {
        QByteArray bytes = SampleDisplayText(5 << 20);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        TConvState state{rcWin, false};
        TConv conv(state);
        auto d = std::make_unique<QTextDocument>();
        QFont font("Courier New");
        font.setPointSize(10);
        d->setDefaultFont(font);
        text_stream::LoadPlainText(*d, in, conv);
        return d;
    }();
    return *doc;
}

// Page pictures kept in memory, as many as were drawn.
class PicturePages : public TPageSurfaces {
public:
    explicit PicturePages(int dpi) : dpi_(dpi) {}
    TSurface& StartPage() override {
        pictures.push_back(std::make_unique<QPicture>());
        painter_.begin(pictures.back().get());
        surface_ = std::make_unique<PainterSurface>(&painter_, dpi_);
        return *surface_;
    }
    void FinishPage(bool) override { painter_.end(); }
    std::vector<std::unique_ptr<QPicture>> pictures;

private:
    int dpi_;
    QPainter painter_;
    std::unique_ptr<PainterSurface> surface_;
};

// Composes `pageCount` pages from the start of the text; the layout is made afresh, as at the
// start of every job.
int ComposePages(TRichPrinter& printer, TDocumentFormatter& formatter, int dpi, int pageCount) {
    PicturePages pages(dpi);
    formatter.Release();
    printer.BeginPreviewRendering(pages);
    printer.StartPageNumber = 1;
    printer.BeginDoc();
    const int length = FiveMegabytes().characterCount() - 1;
    int first = 0;
    for (int page = 1;; ++page) {
        const int next =
            formatter.FormatRange({printer.Surface().Painter(), printer.BodyRect(), dpi, first});
        if (next <= first || next >= length || page == pageCount) break;
        printer.NewPage();
        first = next;
    }
    printer.EndDoc();
    return int(pages.pictures.size());
}

void ComposeOnPagePictures(benchmark::State& state) {
    QtPrinterService service;
    TRichPrinter printer(service);
    printer.SetTitle("Пример.txt");
    printer.PageBorders = pbTop | pbBottom | pbLeft | pbRight;
    const int dpi = service.Caps().logPixelsY;
    TDocumentFormatter formatter(FiveMegabytes());
    const int wanted = int(state.range(0));
    int composed = 0;
    for (auto _ : state) composed = ComposePages(printer, formatter, dpi, wanted);
    state.counters["pages"] = composed;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(composed) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(ComposeOnPagePictures)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private store and no system printers: the benchmark reads no settings of the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("CUPS_SERVER", home.filePath("no-cups").toUtf8());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
