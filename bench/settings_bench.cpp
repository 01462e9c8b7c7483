// One settings operation as the window does it: open a key, write ten values, close it,
// in a store that already holds 200 values.
#include "settings/tregistry.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void WriteTenValues(benchmark::State& state) {
    QTemporaryDir home;
    // Gives the process an empty temporary config home for this benchmark.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    {
        TRegistry reg;
        for (int k = 0; k < 10; ++k) {
            reg.OpenKey(QString("\\Software\\Brenmoor\\Tamsel\\Key%1").arg(k), true);
            for (int v = 0; v < 20; ++v) reg.WriteString(QString("Value%1").arg(v), "some text");
        }
        reg.CloseKey();
    }
    // The offset changes every written value from one iteration to the next.
    int round = 0;
    for (auto _ : state) {
        TRegistry reg;
        reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Options", true);
        for (int v = 0; v < 10; ++v) reg.WriteInteger(QString("Option%1").arg(v), round + v);
        reg.CloseKey();
        ++round;
    }
}
BENCHMARK(WriteTenValues)->Unit(benchmark::kMillisecond);

void ReadOneValue(benchmark::State& state) {
    QTemporaryDir home;
    // Each benchmark sets its own temporary config home, so the store it reads is the one it
    // seeded.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    {
        TRegistry reg;
        reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Options", true);
        for (int v = 0; v < 200; ++v) reg.WriteInteger(QString("Option%1").arg(v), v);
    }
    for (auto _ : state) {
        TRegistry reg;
        // Opened with false, so the key is only opened, not created.
        reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Options", false);
        // DoNotOptimize keeps the compiler from dropping a read whose result is unused.
        benchmark::DoNotOptimize(reg.ReadInteger("Option100"));
    }
}
BENCHMARK(ReadOneValue)->Unit(benchmark::kMillisecond);

} // namespace

// No QApplication is created here, unlike the window benchmarks.
BENCHMARK_MAIN();
