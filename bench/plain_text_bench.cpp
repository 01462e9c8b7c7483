// The plain-text store on large texts: filling 50 MB, lines and positions, find, typing in
// the middle, replacing everywhere and its undo, save through a code page.
//   plain_text_bench                       (every figure)
//   plain_text_bench --benchmark_filter=Find
#include "bench/sample_text.h"
#include "codepage/cp1251.h"
#include "codepage/tconv.h"
#include "richedit/plain_text.h"
#include "richedit/plain_undo.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>

#include <random>

namespace {

// `megabytes` of Russian text as characters, lines ending in '\n'.
QString SampleCharacters(int megabytes) {
    QByteArray bytes = SampleDisplayText(qsizetype(megabytes) << 20);
    bytes.replace("\r\n", "\n");
    QString text;
    cp1251::AppendDecoded(text, bytes.constData(), bytes.size());
    return text;
}

TPlainText Built(QStringView chars) {
    TPlainText::Builder builder;
    for (qsizetype at = 0; at < chars.size(); at += 64 * 1024)
        builder.Append(chars.mid(at, 64 * 1024));
    return builder.Finish();
}

// 50 MB: the first figure is the store's own, the second the whole load from KOI-8R bytes.
const QString& Fifty() {
    static const QString chars = SampleCharacters(50);
    return chars;
}

void Fill(benchmark::State& state) {
    const QString& chars = Fifty();
    int lines = 0;
    for (auto _ : state) {
        const TPlainText text = Built(chars);
        lines = text.LineCount();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(3);

void LoadKoi(benchmark::State& state) {
    QByteArray bytes = SampleDisplayText(qsizetype(50) << 20);
    WinToKoi(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    TConvState conv{rcKoi, false};
    int length = 0;
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TConv conversion(conv);
        length = plain_text_stream::Load(buffer, conversion).Length();
    }
    state.counters["characters"] = length;
}
BENCHMARK(LoadKoi)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million random positions: their lines, and the lines' starts.
void LinesOfAMillionPositions(benchmark::State& state) {
    const TPlainText text = Built(Fifty());
    std::mt19937 random(1);
    std::vector<int> positions(1'000'000);
    for (int& p : positions) p = int(random() % uint(text.Length() + 1));
    long long sum = 0;
    for (auto _ : state) {
        for (const int p : positions) sum += text.LineStart(text.LineOf(p));
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(LinesOfAMillionPositions)->Unit(benchmark::kMillisecond)->Iterations(3);

void FindMissingWord(benchmark::State& state) {
    const bool matchCase = state.range(0) != 0;
    const QString what = state.range(1) ? QStringLiteral("нигдеслова") : QStringLiteral("ж1ж");
    const TPlainText text = Built(Fifty());
    int found = 0;
    for (auto _ : state) found = text.Find(what, 0, -1, matchCase, false);
    if (found >= 0) state.SkipWithError("the word is in the text");
}
// Arguments: match case, a long word (else three letters).
BENCHMARK(FindMissingWord)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A thousand characters typed one after another in the middle of 50 MB, each recorded for
// undo and followed by the caret's line, as the text control does on a key.
void TypeInTheMiddle(benchmark::State& state) {
    TPlainText text = Built(Fifty());
    TPlainUndo undo;
    int caret = text.Length() / 2;
    int line = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const QString typed(QChar(u'а' + i % 32));
            text.Replace(caret, 0, typed);
            undo.Record({caret, {}, typed}, true);
            ++caret;
            line = text.LineOf(caret);
        }
    }
    state.counters["per_key"] = benchmark::Counter(
        1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(line);
}
BENCHMARK(TypeInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10 MB with a word put in 100 000 times: finding them all, replacing them all in one pass,
// and undoing and redoing that as one step.
QString TenWithAFrequentWord() {
    QString chars = SampleCharacters(10);
    const qsizetype step = chars.size() / 100000;
    for (qsizetype i = 0; i < 100000; ++i) chars.replace(i * step + 1, 2, QStringLiteral("qq"));
    return chars;
}

void FindAllFrequentWord(benchmark::State& state) {
    const TPlainText text = Built(TenWithAFrequentWord());
    size_t count = 0;
    for (auto _ : state) count = text.FindAll(u"qq", 0, -1, true, false).size();
    state.counters["found"] = double(count);
}
BENCHMARK(FindAllFrequentWord)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReplaceEachFrequentWord(benchmark::State& state) {
    const QString chars = TenWithAFrequentWord();
    size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TPlainText text = Built(chars);
        const std::vector<int> positions = text.FindAll(u"qq", 0, -1, true, false);
        state.ResumeTiming();
        text.ReplaceEach(positions, 2, u"www");
        count = positions.size();
    }
    state.counters["replaced"] = double(count);
}
BENCHMARK(ReplaceEachFrequentWord)->Unit(benchmark::kMillisecond)->Iterations(3);

void UndoReplaceEach(benchmark::State& state) {
    TPlainText text = Built(TenWithAFrequentWord());
    const std::vector<int> positions = text.FindAll(u"qq", 0, -1, true, false);
    text.ReplaceEach(positions, 2, u"www");
    TPlainUndo undo;
    undo.BeginGroup();
    for (size_t i = 0; i < positions.size(); ++i)
        undo.Record({positions[i] + int(i), QStringLiteral("qq"), QStringLiteral("www")});
    undo.EndGroup();
    for (auto _ : state) {
        undo.Undo(text);
        undo.Redo(text);
    }
}
// Each iteration is an undo and a redo.
BENCHMARK(UndoReplaceEach)->Unit(benchmark::kMillisecond)->Iterations(3);

void SaveKoi(benchmark::State& state) {
    const TPlainText text = Built(Fifty());
    TConvState conv{rcKoi, false};
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TConv conversion(conv);
        plain_text_stream::Save(text, buffer, conversion);
        size = bytes.size();
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(SaveKoi)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
