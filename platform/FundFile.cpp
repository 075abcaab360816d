#include "platform/FundFile.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace dudi {
namespace {

// Large enough that the system call per block costs nothing beside the reading of the lines.
constexpr qint64 kBlockSize = qint64{1} << 20;

void readBlocks(QFile& file, FundReader& reader) {
    const auto block = std::make_unique<char[]>(kBlockSize);
    for (;;) {
        const qint64 got = file.read(block.get(), kBlockSize);
        if (got < 0) {
            reader.stop(file.errorString().toStdString());
            return;
        }
        if (got == 0) {
            reader.finish();
            return;
        }
        reader.feed(std::string_view(block.get(), static_cast<std::size_t>(got)));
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
    try {
        readBlocks(file, reader);
    } catch (const std::exception& e) {
        // Out of memory on a file of countless members: what was summed so far stays.
        reader.stop(e.what());
    }
    load.report = reader.report();
    load.rows = reader.takeRows();
    return load;
}

} // namespace dudi
