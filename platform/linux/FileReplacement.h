#pragma once
// Replacing a file's content so that a crash, a kill or a full disk leaves the old content or
// the new one, never a mixture and never an empty file.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace dudi {

/// Writes the bytes into a hidden temporary file beside path, checks every write, syncs the
/// file to disk and renames it over path (over the file a symbolic link at path names). The
/// result gets mode when given, else the permissions of the file it replaces, else what the
/// umask leaves of 0666. Raises StoreError naming path and the system's reason; the
/// old file is then untouched and the temporary file gone.
void replaceFile(const std::string& path, std::string_view bytes,
                 std::optional<mode_t> mode = std::nullopt);

/// Creates the folder and those above it that are missing. Raises StoreError naming the
/// folder and the system's reason.
void createFolders(const std::string& folder);

/// Removes the temporary files that saves of path ended half-way (killed, power lost) left
/// beside it; returns their paths.
std::vector<std::string> removeUnfinishedSaves(const std::string& path);

} // namespace dudi
