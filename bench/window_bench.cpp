// The document window: start-up to an idle window, opening a 50 MB KOI-8R file from the command
// line and switching it to Windows-1251, and trying all six code pages on an unnamed 10 MB text.
//   QT_QPA_PLATFORM=offscreen build/bench/window_bench
#include "bench/sample_text.h"
#include "bench/window_bench_support.h"
#include "codepage/converters.h"
#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "view/tfmview.h"

#include <QToolButton>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Idle() { QApplication::processEvents(); }

void StartUp(benchmark::State& state) {
    SilentDialogs dialogs;
    for (auto _ : state) {
        TfmView window(dialogs, {});
        window.show();
        Idle();
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenKoiAndSwitch(benchmark::State& state) {
    QTemporaryDir dir;
    QByteArray text = SampleDisplayText(50 << 20);
    WinToKoi(reinterpret_cast<unsigned char*>(text.data()), text.size());
    const QString path = dir.filePath("big.koi");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the sample");
    f.write(text);
    f.close();
    text.clear();
    SilentDialogs dialogs;
    double openMs = 0, switchMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TfmView window(dialogs, {path});
        window.Doc().CurrentCode = rcKoi; // as if stored
        window.show();
        Idle();
        openMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        window.Encoding(rcWin);
        window.RichEdit1->viewport()->repaint();
        Idle();
        switchMs = timer.nsecsElapsed() / 1e6;
    }
    state.counters["open_ms"] = openMs;
    state.counters["switch_ms"] = switchMs;
}
BENCHMARK(OpenKoiAndSwitch)->Unit(benchmark::kMillisecond)->Iterations(1);

void SixCodePagesOnUnnamedText(benchmark::State& state) {
    SilentDialogs dialogs;
    QByteArray text = SampleDisplayText(10 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        TfmView window(dialogs, {});
        window.show();
        Idle();
        window.Encoding(rcWin);
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        window.RichEdit1->LoadFromStream(buffer); // the text as if pasted
        window.RichEdit1->SetModified(true);
        window.Doc().TempStale = true;
        state.ResumeTiming();
        for (int code : {rcDos, rcKoi, rcMac, rcIso, rcRtf, rcWin}) window.Encoding(code);
        Idle();
    }
}
BENCHMARK(SixCodePagesOnUnnamedText)->Unit(benchmark::kMillisecond)->Iterations(1);

// A key typed in the middle of a 10 MB text, without wrapping (0) and with it (1): the
// status line counts display lines when words are wrapped.
void Typing(benchmark::State& state) {
    SilentDialogs dialogs;
    TfmView window(dialogs, {});
    window.show();
    Idle();
    window.Encoding(rcWin);
    QByteArray text = SampleDisplayText(10 << 20);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    window.RichEdit1->LoadFromStream(buffer);
    if (state.range(0)) window.sbWrap->click();
    Idle();
    window.RichEdit1->SetSelStart(window.RichEdit1->GetTextLen() / 2);
    for (auto _ : state) {
        window.RichEdit1->SetSelText("x");
        Idle();
    }
    window.RichEdit1->SetModified(false);
}
BENCHMARK(Typing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
