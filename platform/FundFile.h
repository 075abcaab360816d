#pragma once
// Loading an alliance-funds file: read in large blocks, summed as it streams by, so that memory
// follows the number of members and not the size of the file.

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/FundReading.h"

namespace dudi {

/// A year of a big alliance's payments is a few megabytes; a source beyond this is something
/// else (a disk image, a device), and its reading stops there.
inline constexpr std::uint64_t kMaxFundFileSize = std::uint64_t{1} << 30;

/// What a load has done so far, for another thread to show; and its cancellation.
struct FundLoadProgress {
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> lines{0};
    /// The size of the file, or -1 for a stream (a pipe, a device) or before it is known.
    std::atomic<std::int64_t> size{-1};
};

/// Whether a load reads only regular files, or also pipes and devices as streams.
enum class FundSources { Any, RegularFilesOnly };

struct FundFileLoad {
    /// False when the file could not be opened (or was refused); then nothing was read.
    bool opened = false;
    /// Why the file could not be opened, as the system says it, or why it was refused.
    QString openError;
    /// Memory ran out: no table, whatever was read.
    bool outOfMemory = false;
    /// The load was cancelled: no table.
    bool cancelled = false;
    /// The members in the order they first appear in the file.
    std::vector<FundRow> rows;
    FundLoadReport report;
};

/// Reads the file at path. A progress, when given, is kept up to date and its cancellation
/// honoured between blocks.
FundFileLoad loadFundFile(const QString& path, FundSources sources = FundSources::Any,
                          FundLoadProgress* progress = nullptr);

/// "not enough memory to read FILE"
QString outOfMemoryText(const QString& path);

} // namespace dudi
