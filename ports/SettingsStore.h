#pragma once
// The eight operations through which the settings reach their store (the registry of the
// current user on Windows, a REGEDIT4 text file elsewhere).

#include <cstdint>
#include <string>
#include <string_view>

namespace dudi {

/// Root of every key the program keeps; a key path beginning with "\" is taken from the
/// store's root (HKEY_CURRENT_USER).
inline constexpr std::string_view kSettingsRoot = "\\SOFTWARE\\Brindlewick\\dudiraridav\\";

class SettingsStore {
public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    virtual ~SettingsStore() = default;

    /// Whether the key exists (opened for reading and closed again).
    virtual bool keyExists(std::string_view keyPath) = 0;
    /// Makes the key the current one (closing the previous); creates it when allowed.
    virtual bool openKey(std::string_view keyPath, bool canCreate) = 0;
    /// Whether the current key holds a value of that name (names match without case).
    virtual bool valueExists(std::string_view name) = 0;
    /// A 32-bit integer value; raises StoreError when missing or of another type.
    virtual std::int32_t readInteger(std::string_view name) = 0;
    /// A text value; an absent value reads as ""; raises StoreError for another type.
    virtual std::string readString(std::string_view name) = 0;
    /// Creates or replaces the value in the current key.
    virtual void writeInteger(std::string_view name, std::int32_t value) = 0;
    virtual void writeString(std::string_view name, std::string_view value) = 0;
    virtual void closeKey() = 0;
};

} // namespace dudi
