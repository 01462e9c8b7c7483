// Throughput of each byte converter over a Russian text.
#include "bench/sample_text.h"
#include "codepage/converters.h"

#include <benchmark/benchmark.h>

namespace {

void Converter(benchmark::State& state, ByteConverter convert) {
    QByteArray text = SampleDisplayText(16 << 20);
    auto* bytes = reinterpret_cast<unsigned char*>(text.data());
    for (auto _ : state) {
        convert(bytes, text.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

BENCHMARK_CAPTURE(Converter, DosToWin, DosToWin);
BENCHMARK_CAPTURE(Converter, WinToDos, WinToDos);
BENCHMARK_CAPTURE(Converter, OemToWin, OemToWin);
BENCHMARK_CAPTURE(Converter, WinToOem, WinToOem);
BENCHMARK_CAPTURE(Converter, KoiToWin, KoiToWin);
BENCHMARK_CAPTURE(Converter, WinToKoi, WinToKoi);
BENCHMARK_CAPTURE(Converter, MacToWin, MacToWin);
BENCHMARK_CAPTURE(Converter, WinToMac, WinToMac);
BENCHMARK_CAPTURE(Converter, IsoToWin, IsoToWin);
BENCHMARK_CAPTURE(Converter, WinToIso, WinToIso);

} // namespace

BENCHMARK_MAIN();
