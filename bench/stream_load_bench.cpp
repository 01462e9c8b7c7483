// Opening a big KOI-8R or UTF-8 file in the text control: time until the text is painted and
// the window answers a key, peak memory, and Ctrl+End right after opening.
//   stream_load_bench --benchmark_filter=Load/10/2   (one run each for a clean peak; the second
//   figure is the code page: 2 KOI-8R, 6 UTF-8)
#include "bench/sample_text.h"
#include "codepage/cp1251.h"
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

// The same text of `megabytes` characters in KOI-8R or UTF-8 (where it takes about twice the
// bytes).
QString MakeFile(const QTemporaryDir& dir, int megabytes, int code) {
    QByteArray text = SampleDisplayText(qsizetype(megabytes) << 20);
    if (code == rcUtf8) {
        QString characters;
        cp1251::AppendDecoded(characters, text.constData(), text.size());
        text = characters.toUtf8();
    } else {
        WinToKoi(reinterpret_cast<unsigned char*>(text.data()), text.size());
    }
    const QString path = dir.filePath(QString("sample%1.%2").arg(megabytes).arg(code));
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
    const auto code = TRusCode(state.range(1));
    QTemporaryDir dir;
    const QString path = MakeFile(dir, megabytes, code);
    TConvState conv{code, false};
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
BENCHMARK(Load)
    ->Args({10, rcKoi})
    ->Args({10, rcUtf8})
    ->Args({50, rcKoi})
    ->Args({50, rcUtf8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
