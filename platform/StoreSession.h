#pragma once
// The settings store that the program opens for each load and each save.

#include <memory>
#include <string_view>

#include "core/AppError.h"
#include "core/SettingsStore.h"

namespace dudi {

/// One load or one save: the eight operations plus the step that makes the writes durable.
class StoreSession : public SettingsStore {
public:
    /// Raises StoreError when the writes cannot be kept; does nothing when nothing was written.
    virtual void commit() = 0;
};

/// The current user's settings store: the registry on Windows, the settings file elsewhere.
/// Problems worth a log line (a file kept aside as .bad) go to log under the given location.
std::unique_ptr<StoreSession> openSettingsStore(Logger& log, std::string_view location);

} // namespace dudi
