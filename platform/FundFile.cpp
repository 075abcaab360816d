#include "platform/FundFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace dudi {
namespace {

// Large enough that the system call per block costs nothing beside the reading of the lines,
// small enough to stay in the processor's cache and to add little to a small file's memory.
constexpr qint64 kBlockSize = qint64{128} << 10;
// Below this a second thread costs more than it saves.
constexpr qint64 kSplitFrom = qint64{8} << 20;

const char* const kTooLarge = "it holds more than 1 GiB, far more than an alliance-funds export";

// One reader's part of a load: what it read and how it ended.
struct PartReading {
    FundReader& reader;
    FundLoadProgress* progress = nullptr;
    bool outOfMemory = false;
    bool cancelled = false;
};

void tellProgress(PartReading& part, qint64 bytes, std::uint64_t& linesTold) {
    if (!part.progress)
        return;
    part.progress->bytes += static_cast<std::uint64_t>(bytes);
    const std::uint64_t lines = part.reader.lines();
    part.progress->lines += lines - linesTold;
    linesTold = lines;
}

// Reads from the file's position to its end, or until limit bytes were read; never more than
// kMaxFundFileSize.
void readBlocks(QFile& file, PartReading& part, qint64 limit = -1) {
    FundReader& reader = part.reader;
    try {
        // Never filled in advance: only the pages a read fills are ever touched.
        const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
        std::uint64_t linesTold = 0;
        std::uint64_t total = 0;
        for (qint64 left = limit;;) {
            if (part.progress && part.progress->cancelled) {
                part.cancelled = true;
                reader.stop("cancelled");
                return;
            }
            const qint64 want = left < 0 ? kBlockSize : std::min(left, kBlockSize);
            const qint64 got = want == 0 ? 0 : file.read(block.get(), want);
            if (got < 0) {
                reader.stop(file.errorString().toStdString());
                return;
            }
            if (got == 0) {
                reader.finish();
                tellProgress(part, 0, linesTold);
                return;
            }
            total += static_cast<std::uint64_t>(got);
            if (total > kMaxFundFileSize) {
                reader.stop(kTooLarge);
                return;
            }
            reader.feed(std::string_view(block.get(), static_cast<std::size_t>(got)));
            tellProgress(part, got, linesTold);
            if (left > 0)
                left -= got;
        }
    } catch (const std::bad_alloc&) {
        part.outOfMemory = true;
        reader.stop("not enough memory");
    } catch (const std::exception& e) {
        // More members than the index can number: what was summed so far stays.
        reader.stop(e.what());
    }
}

bool isUtf16(FundTextEncoding encoding) {
    return encoding == FundTextEncoding::Utf16LittleEndian ||
           encoding == FundTextEncoding::Utf16BigEndian;
}

// Where the second half of a big file begins: just after the first line end from the middle
// on; 0 when the file is read in one piece (a small one, a stream, or UTF-16 text, whose line
// ends are not single bytes).
qint64 secondHalfStart(const QString& path, const QFile& opened) {
    // A stream is never opened twice: a FIFO's second opening would wait for another writer.
    if (opened.isSequential() || std::thread::hardware_concurrency() < 2)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return 0;
    const qint64 size = file.size();
    if (size < kSplitFrom || static_cast<std::uint64_t>(size) > kMaxFundFileSize)
        return 0;
    FundTextDecoder start;
    start.decode(file.read(4).toStdString());
    if (isUtf16(start.encoding()) || !file.seek(size / 2))
        return 0;
    const qsizetype end = file.read(qint64{kMaxFundLineLength}).indexOf('\n');
    return end < 0 ? 0 : size / 2 + end + 1;
}

void readSecondHalf(const QString& path, qint64 start, PartReading& part) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(start)) {
        part.reader.stop(file.errorString().toStdString());
        return;
    }
    readBlocks(file, part);
}

// The second half on a thread of its own; none when the system has none to give.
std::thread startSecondHalf(const QString& path, qint64 start, PartReading& part) {
    try {
        return std::thread([path, start, &part] { readSecondHalf(path, start, part); });
    } catch (const std::system_error&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Why a path is not read at all; empty when it may be opened.
QString refusal(const QString& path, FundSources sources) {
    // The system's own word for it; Qt would only warn that no name was given.
    if (path.isEmpty())
        return QStringLiteral("No such file or directory");
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    if (!info.isFile() && sources == FundSources::RegularFilesOnly)
        return QStringLiteral("it is not a regular file but a device, a pipe or a socket");
    if (info.isFile() && static_cast<std::uint64_t>(info.size()) > kMaxFundFileSize)
        return QString::fromLatin1(kTooLarge);
    return {};
}

void readWhole(const QString& path, QFile& file, FundFileLoad& load, FundLoadProgress* progress) {
    FundReader reader;
    PartReading first{reader, progress};
    // A big file in two halves side by side, the second one's sums then added to the first's.
    FundReader secondReader(false);
    PartReading second{secondReader, progress};
    const qint64 half = secondHalfStart(path, file);
    std::thread secondThread = half > 0 ? startSecondHalf(path, half, second) : std::thread();
    if (secondThread.joinable()) {
        readBlocks(file, first, half);
        secondThread.join();
        try {
            reader.append(secondReader);
        } catch (const std::bad_alloc&) {
            first.outOfMemory = true;
        }
    } else {
        readBlocks(file, first);
    }
    load.outOfMemory = first.outOfMemory || second.outOfMemory;
    load.cancelled = first.cancelled || second.cancelled;
    if (load.outOfMemory || load.cancelled)
        return;
    load.report = reader.report();
    load.rows = reader.takeRows();
}

} // namespace

FundFileLoad loadFundFile(const QString& path, FundSources sources, FundLoadProgress* progress) {
    FundFileLoad load;
    load.openError = refusal(path, sources);
    if (!load.openError.isEmpty())
        return load;
    QFile file(path);
    // Unbuffered: the blocks go straight from the system into the reader's buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        load.openError = file.errorString();
        return load;
    }
    load.opened = true;
    if (progress && !file.isSequential())
        progress->size = file.size();
    try {
        readWhole(path, file, load, progress);
    } catch (const std::bad_alloc&) {
        load.outOfMemory = true;
    }
    if (load.outOfMemory)
        load.rows = {};
    return load;
}

QString outOfMemoryText(const QString& path) {
    return QStringLiteral("not enough memory to read %1").arg(QDir::toNativeSeparators(path));
}

} // namespace dudi
