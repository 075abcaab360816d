// The fund analyzer on a big export: 1 000 000 payment lines of 1 000 members (about 44 MB),
// read in the program's 128 KiB blocks, summed, sorted and written as CSV.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/FundsFileMaker.h"
#include "core/FundOrder.h"
#include "core/FundReading.h"
#include "core/FundTableText.h"
#include "platform/FundFile.h"
#include "platform/NameCollation.h"

namespace {

constexpr std::size_t kBlock = std::size_t{128} << 10;

const std::string& bigFile() {
    static const std::string text = dudi::bench::makeFundsFile();
    return text;
}

std::vector<dudi::FundRow> summedRows() {
    dudi::FundReader reader;
    reader.feed(bigFile());
    reader.finish();
    return reader.takeRows();
}

void setProcessed(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bigFile().size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}

// Splitting and summing alone, the bytes already in memory.
void readAndSum(benchmark::State& state) {
    const std::string_view text = bigFile();
    for (auto _ : state) {
        dudi::FundReader reader;
        for (std::size_t at = 0; at < text.size(); at += kBlock)
            reader.feed(text.substr(at, kBlock));
        reader.finish();
        benchmark::DoNotOptimize(reader.rows().data());
    }
    setProcessed(state);
}
BENCHMARK(readAndSum)->Unit(benchmark::kMillisecond);

// The file from the system's cache through the program's reading.
void loadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("funds.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bigFile().data(), static_cast<qint64>(bigFile().size())) !=
                static_cast<qint64>(bigFile().size())) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    for (auto _ : state) {
        dudi::FundFileLoad load = dudi::loadFundFile(path);
        benchmark::DoNotOptimize(load.rows.data());
    }
    setProcessed(state);
}
BENCHMARK(loadFile)->Unit(benchmark::kMillisecond);

// The 1 000 members by name in an English locale, and by amount; with each name collated at
// every comparison (collated) or keyed once (keyed, as the program sorts).
void sortRows(benchmark::State& state, bool byAmount, bool keyed) {
    const std::vector<dudi::FundRow> rows = summedRows();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        dudi::NameOrder order = dudi::localeOrder(english);
        if (!keyed)
            order.keys.reset();
        std::vector<dudi::FundRow> sorted = rows;
        dudi::SortRows(sorted, byAmount ? dudi::kByAmountKeys : dudi::kByNameKeys, byAmount, order);
        benchmark::DoNotOptimize(sorted.data());
    }
}
void sortByNameCollated(benchmark::State& state) {
    sortRows(state, false, false);
}
void sortByNameKeyed(benchmark::State& state) {
    sortRows(state, false, true);
}
void sortByAmountKeyed(benchmark::State& state) {
    sortRows(state, true, true);
}
BENCHMARK(sortByNameCollated)->Unit(benchmark::kMicrosecond);
BENCHMARK(sortByNameKeyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(sortByAmountKeyed)->Unit(benchmark::kMicrosecond);

void writeCsv(benchmark::State& state) {
    const std::vector<dudi::FundRow> rows = summedRows();
    for (auto _ : state) {
        std::string text = dudi::fundTableCsv(rows);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(writeCsv)->Unit(benchmark::kMicrosecond);

// 200 000 names made to collide in a word-folding hash against 200 000 random names of the
// same length, each file read and summed from memory; the counter "ratio" is the colliding
// file's time over the random one's (the member index must keep it near 1).
double secondsToSum(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    dudi::FundReader reader;
    for (std::size_t at = 0; at < text.size(); at += kBlock)
        reader.feed(std::string_view(text).substr(at, kBlock));
    reader.finish();
    benchmark::DoNotOptimize(reader.rows().data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void collidingAgainstRandomNames(benchmark::State& state) {
    constexpr std::size_t kNames = 200'000;
    std::mt19937 random(7);
    const std::string colliding =
        dudi::bench::makeFileOfNames(dudi::bench::makeCollidingNames(kNames));
    const std::string randomNames =
        dudi::bench::makeFileOfNames(dudi::bench::makeRandomLongNames(kNames, random));
    double collidingSeconds = 0;
    double randomSeconds = 0;
    for (auto _ : state) {
        collidingSeconds += secondsToSum(colliding);
        randomSeconds += secondsToSum(randomNames);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["colliding_ms"] = collidingSeconds / runs * 1e3;
    state.counters["random_ms"] = randomSeconds / runs * 1e3;
    state.counters["ratio"] = collidingSeconds / randomSeconds;
}
BENCHMARK(collidingAgainstRandomNames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
