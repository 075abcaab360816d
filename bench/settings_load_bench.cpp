// Cost of reading a settings file by its size: a file grown by hand or by another tool to tens
// of thousands of values must still load in a blink.

#include <benchmark/benchmark.h>

#include <string>

#include "core/RegFileFormat.h"

namespace {

// REGEDIT4 text with the given number of values, spread over keys of perKey values each.
std::string settingsText(int values, int perKey) {
    std::string text = "REGEDIT4\r\n";
    for (int i = 0; i < values; ++i) {
        if (i % perKey == 0)
            text += "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\group" +
                    std::to_string(i / perKey) + "]\r\n";
        text += "\"value" + std::to_string(i) + "\"=dword:0000" + std::to_string(1000 + i % 9000) +
                "\r\n";
    }
    return text;
}

void readFile(benchmark::State& state, int perKey) {
    const int values = static_cast<int>(state.range(0));
    const std::string text = settingsText(values, perKey);
    for (auto _ : state) {
        dudi::RegParseResult parsed = dudi::parseRegFile(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(values);
}

// Every value in one key: the case that shows a search per value.
void oneKeySettingsFile(benchmark::State& state) {
    readFile(state, 1 << 30);
}
BENCHMARK(oneKeySettingsFile)->RangeMultiplier(4)->Range(1 << 10, 1 << 15)->Complexity();

// Twelve values per key, as the program's own groups hold at most.
void manyKeysSettingsFile(benchmark::State& state) {
    readFile(state, 12);
}
BENCHMARK(manyKeysSettingsFile)->RangeMultiplier(4)->Range(1 << 10, 1 << 15)->Complexity();

// One key nested as deep as the range, with a value: the reader must cost what the line
// does, not the sum of the paths above the key.
void deepKeySettingsFile(benchmark::State& state) {
    const auto depth = static_cast<int>(state.range(0));
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER";
    for (int i = 0; i < depth; ++i)
        text += "\\k";
    text += "]\r\n\"value\"=dword:00000001\r\n";
    for (auto _ : state) {
        dudi::RegParseResult parsed = dudi::parseRegFile(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(depth);
}
BENCHMARK(deepKeySettingsFile)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

} // namespace

BENCHMARK_MAIN();
