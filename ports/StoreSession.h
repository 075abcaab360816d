#pragma once
// The settings store as one load or one save sees it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ports/Logger.h"
#include "ports/SettingsStore.h"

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

/// Opens the settings store for one load, show or save; the store's own problems (temporary
/// files of unfinished saves removed) are logged under the location of the sequence.
using StoreOpener =
    std::function<std::shared_ptr<StoreSession>(Logger& log, std::string_view location)>;

} // namespace dudi
