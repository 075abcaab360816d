// Starting the program at login through the Run key of the current user's registry.

#include <windows.h>

#include <string>

#include "core/AppError.h"
#include "platform/SystemServices.h"
#include "ports/Autostart.h"

namespace dudi {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"Dudiraridav";

// Converts in two passes: the first call, given no buffer, returns the length in wide characters,
// and the second fills a string of that length. Empty input returns early because
// MultiByteToWideChar treats a zero length as an error.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

// The message joins the action and the status, as in "cannot open the Run key (error 5)".
[[noreturn]] void refuse(const char* what, LONG status) {
    throw PlatformError(std::string(what) + " the Run key (error " + std::to_string(status) + ")");
}

class WinAutostart final : public Autostart {
public:
    // The quotes keep a path with spaces together as one program when the entry is run at login.
    explicit WinAutostart(const std::string& programPath)
        : m_command(L"\"" + wide(programPath) + L"\"") {}

    // This only checks that a text value of this name exists; it does not compare it with this
    // program's path.
    bool isEnabled() const override {
        return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
    }

    void setEnabled(bool enabled) override {
        HKEY key = nullptr;
        LONG status =
            RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS)
            refuse("cannot open", status);
        if (enabled) {
            // The size is in bytes and includes the terminator, so a 20-character command gives
            // 42.
            const auto bytes = static_cast<DWORD>((m_command.size() + 1) * sizeof(wchar_t));
            status = RegSetValueExW(key, kValueName, 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(m_command.c_str()), bytes);
        } else {
            status = RegDeleteValueW(key, kValueName);
            // A value already gone counts as removed, so turning autostart off twice is not an
            // error.
            if (status == ERROR_FILE_NOT_FOUND)
                status = ERROR_SUCCESS;
        }
        // The key is closed before any throw, so a refused write still releases the handle.
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            refuse(enabled ? "cannot write to" : "cannot remove from", status);
    }

private:
    std::wstring m_command;
};

} // namespace

std::unique_ptr<Autostart> makeSessionAutostart(const std::string& programPath) {
    return std::make_unique<WinAutostart>(programPath);
}

} // namespace dudi
