// Throughput of each byte converter over a Russian text.
#include "bench/sample_text.h"
#include "codepage/converters.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Each converter gets the text in the code page it reads: a reading converter a file's
// bytes, a writing converter display text. A fresh copy for every pass keeps the input the
// same; the copy is not timed.
void Converter(benchmark::State& state, ByteConverter convert, ByteConverter makeInput) {
    QByteArray source = SampleDisplayText(16 << 20);
    if (makeInput) makeInput(reinterpret_cast<unsigned char*>(source.data()), source.size());
    QByteArray work(source.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(work.data());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(bytes, source.constData(), size_t(source.size()));
        state.ResumeTiming();
        convert(bytes, work.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * work.size());
}

BENCHMARK_CAPTURE(Converter, DosToWin, DosToWin, WinToDos);
BENCHMARK_CAPTURE(Converter, WinToDos, WinToDos, nullptr);
BENCHMARK_CAPTURE(Converter, OemToWin, OemToWin, WinToOem);
BENCHMARK_CAPTURE(Converter, WinToOem, WinToOem, nullptr);
BENCHMARK_CAPTURE(Converter, KoiToWin, KoiToWin, WinToKoi);
BENCHMARK_CAPTURE(Converter, WinToKoi, WinToKoi, nullptr);
BENCHMARK_CAPTURE(Converter, MacToWin, MacToWin, WinToMac);
BENCHMARK_CAPTURE(Converter, WinToMac, WinToMac, nullptr);
BENCHMARK_CAPTURE(Converter, IsoToWin, IsoToWin, WinToIso);
BENCHMARK_CAPTURE(Converter, WinToIso, WinToIso, nullptr);

} // namespace

BENCHMARK_MAIN();
