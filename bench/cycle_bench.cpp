// Cost of one second of the bar: clock texts, game time, six countdowns, colours, nearest alarm.

#include <benchmark/benchmark.h>

#include "core/BarCycle.h"
#include "core/ClockSettings.h"

namespace {

// A Saturday noon in local milliseconds; the clock advances one second per cycle as on screen.
constexpr dudi::LocalMs kStart = 20'800LL * 86'400'000LL + 12LL * 3'600'000LL;

void defaultSettingsCycle(benchmark::State& state) {
    dudi::TClockSettings settings;
    dudi::setDefaults(settings);
    dudi::LocalMs now = kStart;
    for (auto _ : state) {
        dudi::CycleReadout readout = dudi::computeCycle(now, 0, settings);
        benchmark::DoNotOptimize(readout);
        now += dudi::kMsPerSecond;
    }
}
BENCHMARK(defaultSettingsCycle);

// Every panel shown, a correction to parse and a non-zero zone bias: the most work a cycle does.
void fullSettingsCycle(benchmark::State& state) {
    dudi::TClockSettings settings;
    dudi::setDefaults(settings);
    settings.display_clks = 8191;
    settings.dstoffset = "00:01:30";
    settings.negoff = true;
    dudi::LocalMs now = kStart;
    for (auto _ : state) {
        dudi::CycleReadout readout = dudi::computeCycle(now, -60, settings);
        benchmark::DoNotOptimize(readout);
        now += dudi::kMsPerSecond;
    }
}
BENCHMARK(fullSettingsCycle);

// A correction that does not read takes the error path every second until it is mended.
void badOffsetCycle(benchmark::State& state) {
    dudi::TClockSettings settings;
    dudi::setDefaults(settings);
    settings.dstoffset = "25:00:00";
    dudi::LocalMs now = kStart;
    for (auto _ : state) {
        dudi::CycleReadout readout = dudi::computeCycle(now, 0, settings);
        benchmark::DoNotOptimize(readout);
        now += dudi::kMsPerSecond;
    }
}
BENCHMARK(badOffsetCycle);

} // namespace

BENCHMARK_MAIN();
