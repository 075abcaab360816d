// The fund analyzer on a big export: 1 000 000 payment lines of 1 000 members (about 44 MB),
// read in the program's 1 MiB blocks, summed, sorted and written as CSV.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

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

constexpr std::size_t kBlock = std::size_t{1} << 20;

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

// The 1 000 members by name in an English locale, and by amount.
void sortRows(benchmark::State& state, bool byAmount) {
    const std::vector<dudi::FundRow> rows = summedRows();
    const dudi::TextCollation collate =
        dudi::localeCollation(QLocale(QLocale::English, QLocale::UnitedStates));
    for (auto _ : state) {
        std::vector<dudi::FundRow> sorted = rows;
        dudi::SortRows(sorted, byAmount ? dudi::kByAmountKeys : dudi::kByNameKeys, byAmount,
                       collate);
        benchmark::DoNotOptimize(sorted.data());
    }
}
void sortByName(benchmark::State& state) {
    sortRows(state, false);
}
void sortByAmount(benchmark::State& state) {
    sortRows(state, true);
}
BENCHMARK(sortByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(sortByAmount)->Unit(benchmark::kMicrosecond);

void writeCsv(benchmark::State& state) {
    const std::vector<dudi::FundRow> rows = summedRows();
    for (auto _ : state) {
        std::string text = dudi::fundTableCsv(rows);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(writeCsv)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
