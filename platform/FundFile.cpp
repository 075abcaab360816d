#include "platform/FundFile.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace dudi {
namespace {

// Large enough that the system call per block costs nothing beside the reading of the lines.
constexpr qint64 kBlockSize = qint64{1} << 20;
// Below this a second thread costs more than it saves.
constexpr qint64 kSplitFrom = qint64{8} << 20;
// Up to here the two halves cannot hold 2^32 lines, so they add up exactly (FundReader::append).
constexpr qint64 kSplitUpTo = qint64{16} << 30;

// Reads from the file's position to its end, or until limit bytes were read.
void readBlocks(QFile& file, FundReader& reader, qint64 limit = -1) {
    const auto block = std::make_unique<char[]>(kBlockSize);
    try {
        for (qint64 left = limit;;) {
            const qint64 want = left < 0 ? kBlockSize : std::min(left, kBlockSize);
            const qint64 got = want == 0 ? 0 : file.read(block.get(), want);
            if (got < 0) {
                reader.stop(file.errorString().toStdString());
                return;
            }
            if (got == 0) {
                reader.finish();
                return;
            }
            reader.feed(std::string_view(block.get(), static_cast<std::size_t>(got)));
            if (left > 0)
                left -= got;
        }
    } catch (const std::exception& e) {
        // Out of memory on a file of countless members: what was summed so far stays.
        reader.stop(e.what());
    }
}

// Where the second half of a big file begins: just after the first line end from the middle
// on; 0 when the file is read in one piece.
qint64 secondHalfStart(const QString& path) {
    QFile file(path);
    if (std::thread::hardware_concurrency() < 2 || !file.open(QIODevice::ReadOnly) ||
        file.isSequential())
        return 0;
    const qint64 size = file.size();
    if (size < kSplitFrom || size > kSplitUpTo || !file.seek(size / 2))
        return 0;
    const qsizetype end = file.read(kBlockSize).indexOf('\n');
    return end < 0 ? 0 : size / 2 + end + 1;
}

void readSecondHalf(const QString& path, qint64 start, FundReader& reader) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(start)) {
        reader.stop(file.errorString().toStdString());
        return;
    }
    readBlocks(file, reader);
}

// The second half on a thread of its own; none when the system has none to give.
std::thread startSecondHalf(const QString& path, qint64 start, FundReader& reader) {
    try {
        return std::thread([path, start, &reader] { readSecondHalf(path, start, reader); });
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace

FundFileLoad loadFundFile(const QString& path) {
    FundFileLoad load;
    if (QFileInfo(path).isDir()) {
        load.openError = QStringLiteral("it is a folder, not a file");
        return load;
    }
    QFile file(path);
    // Unbuffered: the blocks go straight from the system into the reader's buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        load.openError = file.errorString();
        return load;
    }
    load.opened = true;
    FundReader reader;
    // A big file in two halves side by side, the second one's sums then added to the first's.
    FundReader secondReader(false);
    const qint64 half = secondHalfStart(path);
    std::thread second = half > 0 ? startSecondHalf(path, half, secondReader) : std::thread();
    if (second.joinable()) {
        readBlocks(file, reader, half);
        second.join();
        reader.append(secondReader);
    } else {
        readBlocks(file, reader);
    }
    load.report = reader.report();
    load.rows = reader.takeRows();
    return load;
}

} // namespace dudi
