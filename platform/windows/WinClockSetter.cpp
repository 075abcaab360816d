/*
 * Moves the local clock by a step measured from the time read just before the change, with the
 * process's system-time privilege on only while this happens. setClock calls done at once with the
 * result of setWithPrivilege. That method holds a guard object that enables the privilege and puts
 * it back on every return, reads the local time, adds the step through FILETIME arithmetic, and
 * writes the result. A refusal for lack of rights becomes NoPermission; any other system error
 * becomes NotSet with the system's text.
 */
#include "platform/windows/WinClockSetter.h"
#include "platform/SystemServices.h"

#include <string>

namespace dudi {
namespace {

// FILETIME counts in 100 ns units, which is ten per microsecond.
constexpr std::int64_t kFileTimeUnitsPerUs = 10;

// Asks the system for the code's text in a buffer it allocates, and falls back to "error <code>"
// when there is none. Trailing line breaks, spaces and full stops are trimmed so the text fits
// inside a sentence: "...denied.\r\n" becomes "...denied".
std::string systemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

ClockSetOutcome failure(DWORD code) {
    // A refusal for lack of rights carries no detail, because the fate already says what happened.
    if (code == ERROR_PRIVILEGE_NOT_HELD || code == ERROR_NOT_ALL_ASSIGNED ||
        code == ERROR_ACCESS_DENIED)
        return {ClockFate::NoPermission, {}};
    return {ClockFate::NotSet, systemMessage(code)};
}

// The local time now moved by a step, or false when the result is not a valid time.
bool steppedLocalTime(const LocalTimeCalls& calls, std::int64_t stepUs, SYSTEMTIME& out) {
    SYSTEMTIME now{};
    calls.getLocalTime(&now);
    FILETIME file{};
    if (!SystemTimeToFileTime(&now, &file))
        return false;
    ULARGE_INTEGER units;
    units.LowPart = file.dwLowDateTime;
    units.HighPart = file.dwHighDateTime;
    // A negative step converts to a huge unsigned value whose wrap-around subtracts: a step of -1
    // s takes 10,000,000 units off.
    units.QuadPart += static_cast<ULONGLONG>(stepUs * kFileTimeUnitsPerUs);
    file.dwLowDateTime = units.LowPart;
    file.dwHighDateTime = units.HighPart;
    return FileTimeToSystemTime(&file, &out) != 0;
}

// The system-time privilege enabled for as long as it lives, then put back as it was.
class SystemTimePrivilege {
public:
    SystemTimePrivilege() {
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                              &m_token)) {
            m_error = GetLastError();
            m_token = nullptr;
            return;
        }
        TOKEN_PRIVILEGES enable{};
        enable.PrivilegeCount = 1;
        enable.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!LookupPrivilegeValueA(nullptr, "SeSystemtimePrivilege", &enable.Privileges[0].Luid)) {
            m_error = GetLastError();
            return;
        }
        DWORD size = 0;
        // The earlier state is saved into m_previous so the destructor can restore it exactly.
        const BOOL adjusted =
            AdjustTokenPrivileges(m_token, FALSE, &enable, sizeof m_previous, &m_previous, &size);
        // Success with ERROR_NOT_ALL_ASSIGNED: the token does not hold the privilege at all.
        m_error = GetLastError();
        // m_enabled is set only when the privilege was really switched on, so the destructor never
        // restores a state it did not change.
        if (adjusted && m_error == ERROR_SUCCESS)
            m_enabled = true;
    }
    ~SystemTimePrivilege() {
        if (m_enabled)
            AdjustTokenPrivileges(m_token, FALSE, &m_previous, 0, nullptr, nullptr);
        if (m_token)
            CloseHandle(m_token);
    }
    SystemTimePrivilege(const SystemTimePrivilege&) = delete;
    SystemTimePrivilege& operator=(const SystemTimePrivilege&) = delete;

    bool enabled() const { return m_enabled; }
    DWORD error() const { return m_error; }

private:
    HANDLE m_token = nullptr;
    TOKEN_PRIVILEGES m_previous{};
    bool m_enabled = false;
    DWORD m_error = ERROR_SUCCESS;
};

} // namespace

LocalTimeCalls systemLocalTimeCalls() {
    return {[](SYSTEMTIME* t) { GetLocalTime(t); },
            [](const SYSTEMTIME* t) { return SetLocalTime(t); }};
}

WinClockSetter::WinClockSetter(LocalTimeCalls calls) : m_calls(std::move(calls)) {}

void WinClockSetter::setClock(const ClockCorrection& correction, Done done) {
    done(setWithPrivilege(correction.stepUs()));
}

ClockSetOutcome WinClockSetter::setWithPrivilege(std::int64_t stepUs) const {
    const SystemTimePrivilege privilege;
    if (!privilege.enabled())
        return failure(privilege.error());
    SYSTEMTIME target{};
    // The current time is read only after the privilege is held, so the time spent getting it is
    // not lost from the clock.
    if (!steppedLocalTime(m_calls, stepUs, target))
        return {ClockFate::NotSet, "the new time is out of range"};
    if (!m_calls.setLocalTime(&target))
        return failure(GetLastError());
    return {ClockFate::Set, {}};
}

std::unique_ptr<ClockSetter> makeSystemClockSetter() {
    return std::make_unique<WinClockSetter>();
}

} // namespace dudi
