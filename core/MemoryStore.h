#pragma once
// The eight store operations over a RegistryModel, with the registry's rules; the settings
// file keeps its model in one of these, and tests use it as the store.

#include <optional>
#include <string>

#include "core/RegistryModel.h"
#include "ports/SettingsStore.h"

namespace dudi {

/// keyExists never creates; openKey(path, false) on a missing key fails and leaves no current
/// key. With no current key, valueExists is false and reads and writes raise StoreError.
class MemoryStore final : public SettingsStore {
public:
    explicit MemoryStore(RegistryModel& model) : m_model(model) {}

    bool keyExists(std::string_view keyPath) override;
    bool openKey(std::string_view keyPath, bool canCreate) override;
    bool valueExists(std::string_view name) override;
    std::int32_t readInteger(std::string_view name) override;
    std::string readString(std::string_view name) override;
    void writeInteger(std::string_view name, std::int32_t value) override;
    void writeString(std::string_view name, std::string_view value) override;
    void closeKey() override { m_current.reset(); }

    /// Whether any write reached the model since construction.
    bool written() const { return m_written; }

private:
    const std::string& currentKey(std::string_view name) const;

    RegistryModel& m_model;
    std::optional<std::string> m_current;
    bool m_written = false;
};

} // namespace dudi
