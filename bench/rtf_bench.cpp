// Reading and writing a 5 MB RTF file, against a plain-text load of the same text.
#include "bench/sample_text.h"
#include "codepage/tconv.h"
#include "richedit/rtf_reader.h"
#include "richedit/rtf_writer.h"
#include "richedit/text_stream.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

struct Sample {
    QByteArray plain; // the text in the display code page
    QByteArray rtf;   // the same text as RTF, every tenth line bold and centred
};

const Sample& FiveMegabytes() {
    static const Sample sample = [] {
        Sample s;
        s.plain = SampleDisplayText(5 << 20);
        QBuffer in(&s.plain);
        in.open(QIODevice::ReadOnly);
        TConvState state{rcWin, false};
        TConv conv(state);
        QTextDocument doc;
        text_stream::LoadPlainText(doc, in, conv);
        QTextCursor c(&doc);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockNumber() % 10) continue;
            c.setPosition(b.position());
            c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
            c.mergeCharFormat(bold);
            c.mergeBlockFormat(centred);
        }
        s.rtf = WriteRtf(doc);
        return s;
    }();
    return sample;
}

void PlainLoad(benchmark::State& state) {
    QByteArray bytes = FiveMegabytes().plain;
    for (auto _ : state) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        TConvState conv{rcWin, false};
        TConv converter(conv);
        QTextDocument doc;
        text_stream::LoadPlainText(doc, in, converter);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void ReadRtf5MB(benchmark::State& state) {
    const QByteArray& rtf = FiveMegabytes().rtf;
    for (auto _ : state) {
        QTextDocument doc;
        ReadRtf(doc, rtf);
    }
    state.counters["rtf_MB"] = rtf.size() / 1048576.0;
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void WriteRtf5MB(benchmark::State& state) {
    QTextDocument doc;
    ReadRtf(doc, FiveMegabytes().rtf);
    for (auto _ : state) benchmark::DoNotOptimize(WriteRtf(doc));
}

BENCHMARK(PlainLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadRtf5MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteRtf5MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
