// Reading and writing a 5 MB RTF file, against a plain-text load of the same text; reading a
// long numbered list as Word writes it; reading 50 MB of empty paragraphs (time and the
// process's peak memory: run it alone, --benchmark_filter=EmptyParagraphs).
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

#include <sys/resource.h>

namespace {

// Built once and shared by every benchmark, so building it is never inside a timed loop.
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
            // Only blocks 0, 10, 20 and so on are formatted.
            if (b.blockNumber() % 10) continue;
            c.setPosition(b.position());
            // A block's length counts its closing separator, so the selection ends one character
            // before it.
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
    // A copy: QBuffer needs a non-const array, and the shared sample must stay as it is.
    QByteArray bytes = FiveMegabytes().plain;
    for (auto _ : state) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        // A fresh conversion state for each pass, so every load starts from the same state.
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
    // Bytes divided by 1048576 give megabytes.
    state.counters["rtf_MB"] = rtf.size() / 1048576.0;
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void WriteRtf5MB(benchmark::State& state) {
    QTextDocument doc;
    ReadRtf(doc, FiveMegabytes().rtf);
    // DoNotOptimize keeps the written RTF from being dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(WriteRtf(doc));
}

// One numbered list of `items` paragraphs in Word's form.
QByteArray WordList(int items) {
    // The header declares one list (\listid1) and an override that maps it to \ls1. Each item
    // below refers to \ls1 at level 0 and also writes its number out in \listtext, followed by a
    // fixed escaped word and the number again.
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
        "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\r\n";
    for (int i = 1; i <= items; ++i)
        rtf += "{\\listtext " + QByteArray::number(i) +
               ".\\tab}\\pard\\fi-360\\li720\\ls1\\ilvl0\\f0 \\'ef\\'f3\\'ed\\'ea\\'f2 " +
               QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

void ReadLongList(benchmark::State& state) {
    const QByteArray rtf = WordList(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        ReadRtf(doc, rtf);
    }
    state.counters["items"] = double(state.range(0));
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak over its whole life, not per benchmark, so the figure only
    // means something when this benchmark runs alone.
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void ReadEmptyParagraphs(benchmark::State& state) {
    // 12 500 000 "\par" of 4 bytes each make 50 000 000 bytes. The extra 16 reserved bytes cover
    // the 12-byte header and the closing brace.
    constexpr qsizetype kParagraphs = 12'500'000;
    QByteArray rtf = "{\\rtf1\\ansi ";
    rtf.reserve(kParagraphs * 4 + 16);
    for (qsizetype i = 0; i < kParagraphs; ++i) rtf += "\\par";
    rtf += '}';
    for (auto _ : state) {
        QTextDocument doc;
        ReadRtf(doc, rtf);
        // Set inside the loop, so the counter shows the block count of the last read.
        state.counters["paragraphs"] = doc.blockCount();
    }
    state.counters["rtf_MB"] = rtf.size() / 1048576.0;
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(PlainLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadRtf5MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteRtf5MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadLongList)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(50000);
// A single iteration, because the input is large and the peak memory cannot be reset between runs.
BENCHMARK(ReadEmptyParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Set before the application object is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
