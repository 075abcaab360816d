#pragma once
// The settings store that the program opens for each load and each save.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppError.h"
#include "core/SettingsStore.h"

namespace dudi {

/// Where a copy of the stored settings was kept.
struct KeptCopy {
    std::string path;  // empty when this store keeps no copies (the registry)
    bool made = false; // false: the same content had been kept before, under that path
};

/// One load or one save: the eight operations plus the step that makes the writes durable.
class StoreSession : public SettingsStore {
public:
    /// Raises StoreError when the writes cannot be kept; does nothing when nothing was written.
    virtual void commit() = 0;

    /// The parts of the store that could not be read at all, one text each ("line 5: ...").
    virtual std::vector<std::string> unreadParts() const { return {}; }

    /// Keeps the stored settings as they were read where no later save or start overwrites
    /// them, and makes every later save of them keep it first. Raises StoreError when no copy
    /// can be made; a save then fails rather than replace them.
    virtual KeptCopy keepCopy() { return {}; }
};

/// The current user's settings store: the registry on Windows, the settings file elsewhere.
/// Problems worth a log line (temporary files of unfinished saves removed) go to log under
/// the given location.
std::unique_ptr<StoreSession> openSettingsStore(Logger& log, std::string_view location);

} // namespace dudi
