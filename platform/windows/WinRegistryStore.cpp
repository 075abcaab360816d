// The settings in the registry of the current user, through the ANSI registry functions.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RegistryModel.h"
#include "platform/SystemServices.h"
#include "ports/StoreSession.h"

namespace dudi {
namespace {

std::string quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// A session over HKEY_CURRENT_USER that keeps at most one key open, held in m_current. Value reads
// and writes go to that key. Paths pass through RegistryModel::normalizedPath, and a path it
// rejects makes the key calls return false.
class WinRegistryStore final : public StoreSession {
public:
    ~WinRegistryStore() override { closeKey(); }

    // The key is opened read-only and closed at once, and the current key is left alone.
    bool keyExists(std::string_view keyPath) override {
        const auto path = RegistryModel::normalizedPath(keyPath);
        if (!path)
            return false;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path->c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    bool openKey(std::string_view keyPath, bool canCreate) override {
        // The previous key is closed first, so a failed open leaves no key current rather than the
        // old one.
        closeKey();
        const auto path = RegistryModel::normalizedPath(keyPath);
        if (!path)
            return false;
        HKEY key = nullptr;
        const LONG status =
            canCreate
                ? RegCreateKeyExA(HKEY_CURRENT_USER, path->c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                                  nullptr)
                : RegOpenKeyExA(HKEY_CURRENT_USER, path->c_str(), 0, KEY_READ | KEY_WRITE, &key);
        if (status != ERROR_SUCCESS)
            return false;
        m_current = key;
        return true;
    }

    bool valueExists(std::string_view name) override {
        // With no key open, the value is reported absent instead of raising an error.
        if (!m_current)
            return false;
        const std::string n(name);
        return RegQueryValueExA(m_current, n.c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    std::int32_t readInteger(std::string_view name) override {
        const std::string n(name);
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        const LONG status = RegQueryValueExA(current(name), n.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(&value), &size);
        // A missing value gets its own message, which callers can tell apart from a value of the
        // wrong type.
        if (status == ERROR_FILE_NOT_FOUND)
            throw StoreError("Failed to get data for " + quoted(name));
        // The type and the size must both match a DWORD, so ERROR_MORE_DATA from a larger value is
        // still rejected here. Only a four-byte REG_DWORD reads back.
        if ((status != ERROR_SUCCESS && status != ERROR_MORE_DATA) || type != REG_DWORD ||
            size != sizeof value)
            throw StoreError("Invalid data type for " + quoted(name));
        // The bits come back as they were written: -1 is stored as 0xFFFFFFFF and reads back as
        // -1.
        return static_cast<std::int32_t>(value);
    }

    std::string readString(std::string_view name) override {
        const std::string n(name);
        HKEY key = current(name);
        // The value may grow between asking for its size and reading it.
        for (;;) {
            DWORD type = 0;
            DWORD size = 0;
            LONG status = RegQueryValueExA(key, n.c_str(), nullptr, &type, nullptr, &size);
            if (status == ERROR_FILE_NOT_FOUND)
                return {};
            // Only REG_SZ is accepted; an expandable or binary value is a type error.
            if (status != ERROR_SUCCESS || type != REG_SZ)
                throw StoreError("Invalid data type for " + quoted(name));
            // One more byte for a terminator the stored data may lack.
            std::vector<char> buffer(size + 1, '\0');
            status = RegQueryValueExA(key, n.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(buffer.data()), &size);
            // ERROR_MORE_DATA means the value grew after its size was read, so the loop asks for
            // the size again.
            if (status == ERROR_MORE_DATA)
                continue;
            if (status != ERROR_SUCCESS || type != REG_SZ)
                throw StoreError("Invalid data type for " + quoted(name));
            std::string text(buffer.data(), size);
            // Stored terminators are dropped: "abc" written with its terminator comes back with
            // size 4 and is cut to 3 characters.
            while (!text.empty() && text.back() == '\0')
                text.pop_back();
            return text;
        }
    }

    void writeInteger(std::string_view name, std::int32_t value) override {
        const std::string n(name);
        const auto data = static_cast<DWORD>(value);
        set(name, RegSetValueExA(current(name), n.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&data), sizeof data));
    }

    void writeString(std::string_view name, std::string_view value) override {
        const std::string n(name);
        // The copy provides the terminator that the size + 1 below writes along with the text.
        const std::string data(value);
        set(name, RegSetValueExA(current(name), n.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>(data.size() + 1)));
    }

    void closeKey() override {
        if (m_current) {
            RegCloseKey(m_current);
            m_current = nullptr;
        }
    }

    /// The registry keeps every write as it happens.
    void commit() override {}

private:
    // Every value read or write goes through here, so a call made before openKey raises StoreError
    // instead of passing a null key to the registry.
    HKEY current(std::string_view name) const {
        if (!m_current)
            throw StoreError("No key is open for " + quoted(name));
        return m_current;
    }

    static void set(std::string_view name, LONG status) {
        if (status != ERROR_SUCCESS)
            throw StoreError("Failed to set data for " + quoted(name));
    }

    HKEY m_current = nullptr;
};

} // namespace

StoreOpener settingsStoreOpener() {
    // Both arguments are ignored; each call returns a new session with no key open.
    return [](Logger&, std::string_view) { return std::make_shared<WinRegistryStore>(); };
}

} // namespace dudi
