// Find next of a missing word in a 50 MB text; Replace All of a frequent word (100 000
// occurrences) in a 10 MB text.
#include "bench/sample_text.h"
#include "bench/window_bench_support.h"
#include "codepage/tconv.h"
#include "richedit/trichedit.h"
#include "view/find_dialog.h"
#include "view/tfmview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

namespace {

// Switches the window to rcWin before the stream is read, then handles the queued events so the
// load's follow-up work is done before the caller goes on.
void Load(TfmView& window, QByteArray text) {
    window.Encoding(rcWin);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    window.RichEdit1->LoadFromStream(buffer);
    QApplication::processEvents();
}

void FindMissingWord(benchmark::State& state) {
    SilentDialogs dialogs;
    TfmView window(dialogs, {});
    window.show();
    // The text is built and loaded outside the timed loop; only the searches are measured.
    Load(window, SampleDisplayText(50 << 20));
    window.FindDialogOpen();
    window.SearchDialog(false)->SetFindText("nowhere-in-the-text");
    for (auto _ : state) {
        // Moving the caret back to 0 makes each iteration search the whole 50 MB, not start where
        // the last search stopped.
        window.RichEdit1->SetSelStart(0);
        window.FindNew();
    }
    // SilentDialogs counts messages, and this check treats a run without any message as a find.
    if (dialogs.messages == 0) state.SkipWithError("the word was found");
}
BENCHMARK(FindMissingWord)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReplaceAllFrequentWord(benchmark::State& state) {
    // 10 MB of sample text with the word "qq" put in 100 000 times.
    QByteArray text = SampleDisplayText(10 << 20);
    // For 10 MB (10485760 bytes) the step is 104, so the last "qq" starts at 99999 × 104 =
    // 10399896, inside the text. Each replace swaps 2 bytes for 2, so the size never changes.
    const qsizetype step = text.size() / 100000;
    for (qsizetype i = 0; i < 100000; ++i) text.replace(i * step, 2, "qq");
    SilentDialogs dialogs;
    TfmView window(dialogs, {});
    window.show();
    int count = 0;
    for (auto _ : state) {
        // The reload of the original text is left out of the timing, so each iteration replaces in
        // a fresh copy.
        state.PauseTiming();
        Load(window, text);
        state.ResumeTiming();
        count = window.ReplaceEverywhere("qq", "ww", true);
        QApplication::processEvents();
    }
    // Reports the count from the last iteration.
    state.counters["replaced"] = count;
    window.RichEdit1->SetModified(false);
}
BENCHMARK(ReplaceAllFrequentWord)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
