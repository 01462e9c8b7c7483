// Opening a big KOI-8R file in the text control: time until the text is painted and the
// window answers a key, peak memory, and Ctrl+End right after opening.
//   stream_load_bench --benchmark_filter=Load/10   (one size per run for a clean peak)
#include "bench/sample_text.h"
#include "codepage/tconv.h"
#include "richedit/trichedit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>

namespace {

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

QString MakeKoiFile(const QTemporaryDir& dir, int megabytes) {
    QByteArray text = SampleDisplayText(qsizetype(megabytes) << 20);
    WinToKoi(reinterpret_cast<unsigned char*>(text.data()), text.size());
    const QString path = dir.filePath(QString("sample%1.koi").arg(megabytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
    return path;
}

void ShowAndAnswer(TRichEdit& edit) {
    edit.viewport()->repaint();
    QTest::keyClick(&edit, Qt::Key_Right);
    QApplication::processEvents();
}

void Load(benchmark::State& state) {
    const int megabytes = int(state.range(0));
    QTemporaryDir dir;
    const QString path = MakeKoiFile(dir, megabytes);
    TConvState conv{rcKoi, false};
    double ctrlEnd = 0;
    for (auto _ : state) {
        TRichEdit edit;
        edit.StreamConverter = TConv::Factory(conv);
        edit.resize(800, 600);
        edit.show();
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open the sample");
        edit.LoadFromStream(file);
        ShowAndAnswer(edit);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);

        timer.restart();
        QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
        edit.viewport()->repaint();
        ctrlEnd = timer.nsecsElapsed() / 1e6;
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["file_MB"] = megabytes;
    state.counters["ctrl_end_ms"] = ctrlEnd;
}
BENCHMARK(Load)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
