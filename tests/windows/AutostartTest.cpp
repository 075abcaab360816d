// Exercises the start-at-login back-end on the Run key of the current user. Exits with the
// number of failed checks.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/AppError.h"
#include "platform/SystemServices.h"
#include "ports/Autostart.h"

namespace {

// The Run key under HKEY_CURRENT_USER; storedCommand reads the value from it directly, without the
// back-end, to see what the back-end actually wrote.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Count of failed checks; main returns it, so an exit code of zero means every check passed.
int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what);
    }
}

// Runs one back-end call and tells whether it finished without raising an AppError, printing the
// error's text so a failing run shows why; other exception types are not caught here.
bool completes(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const dudi::AppError& e) {
        std::printf("raised: %s\n", e.what());
    }
    return false;
}

std::wstring storedCommand() {
    wchar_t buffer[512] = {};
    // RegGetValueW takes and updates the size in bytes, not characters, hence sizeof rather than
    // the array length.
    DWORD size = sizeof(buffer);
    // Any failure, an absent value included, yields the marker text that the last check compares
    // against.
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Dudiraridav", RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return L"(none)";
    return buffer;
}

} // namespace

int main() {
    // A path with blanks and a letter outside ASCII, as "Program Files" and user names have.
    auto autostart = dudi::makeSessionAutostart("C:\\Program Files\\Dudiraridav \xc3\xa9\\d.exe");

    // Taking the entry off first gives a known starting state whatever the Run key held before,
    // and doing so must not fail when nothing is registered.
    check(completes([&] { autostart->setEnabled(false); }), "taking off when not on completes");
    check(!autostart->isEnabled(), "off at first");
    check(completes([&] { autostart->setEnabled(true); }), "registering completes");
    check(autostart->isEnabled(), "on after registering");
    // The narrow path must come back as the same wide text, wrapped in double quotes so that its
    // blanks do not split the command.
    check(storedCommand() == L"\"C:\\Program Files\\Dudiraridav \u00e9\\d.exe\"",
          "the Run value is the quoted program path");
    // Registering over an entry that is already there must not raise.
    check(completes([&] { autostart->setEnabled(true); }), "registering twice completes");
    check(completes([&] { autostart->setEnabled(false); }), "taking off completes");
    check(!autostart->isEnabled(), "off after taking off");
    check(storedCommand() == L"(none)", "the Run value is gone");

    std::printf("%d failed\n", failures);
    return failures;
}
