// Cost of one second of the bar: clock texts, game time, six countdowns, colours, nearest alarm.

#include <benchmark/benchmark.h>

#include "core/BarCycle.h"
#include "core/ClockSettings.h"

namespace {

// A Saturday noon in local milliseconds; the clock advances one second per cycle as on screen.
constexpr dudi::LocalMs kStart = 20'800LL * 86'400'000LL + 12LL * 3'600'000LL;

void runCycles(benchmark::State& state, const dudi::TClockSettings& settings, int biasMinutes) {
    dudi::LocalMs now = kStart;
    for (auto _ : state) {
        dudi::CycleReadout readout = dudi::computeCycle(now, biasMinutes, settings);
        benchmark::DoNotOptimize(readout);
        now += dudi::kMsPerSecond;
    }
}

void defaultSettingsCycle(benchmark::State& state) {
    runCycles(state, dudi::TClockSettings{}, 0);
}
BENCHMARK(defaultSettingsCycle);

// Every panel shown, a correction to parse and a non-zero zone bias: the most work a cycle does.
void fullSettingsCycle(benchmark::State& state) {
    dudi::TClockSettings settings;
    settings.display_clks = 8191;
    settings.dstoffset = "00:01:30";
    settings.negoff = true;
    runCycles(state, settings, -60);
}
BENCHMARK(fullSettingsCycle);

// A correction that does not read takes the error path every second until it is mended.
void badOffsetCycle(benchmark::State& state) {
    dudi::TClockSettings settings;
    settings.dstoffset = "25:00:00";
    runCycles(state, settings, 0);
}
BENCHMARK(badOffsetCycle);

} // namespace

BENCHMARK_MAIN();
