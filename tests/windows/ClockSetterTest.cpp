// Exercises the Windows clock setter with fake clock calls, so that the clock of the machine
// running the test is never touched. Exits with the number of failed checks.

#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/windows/WinClockSetter.h"

namespace {

// Count of failed checks; main returns it, so zero means every check passed.
int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what);
    }
}

// Whether the process's token has the system-time privilege enabled right now.
bool systemTimePrivilegeEnabled() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    LUID luid{};
    LookupPrivilegeValueA(nullptr, "SeSystemtimePrivilege", &luid);
    DWORD size = 0;
    // This first call, with no buffer, only learns the size needed; its failure is expected and
    // not checked.
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    bool enabled = false;
    if (GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
            // LUID has no equality operator, so both halves are compared.
            if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart)
                enabled = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
    }
    CloseHandle(token);
    return enabled;
}

// Builds a SYSTEMTIME from its fields; wDayOfWeek stays zero, which same never compares, so the
// cases need not give a weekday.
SYSTEMTIME at(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s, WORD ms) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    t.wMilliseconds = ms;
    return t;
}

bool same(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

// A clock the test owns: reads a fixed time, records what it is set to.
struct FakeLocalClock {
    SYSTEMTIME now{};
    // One entry for each call to the set callback, in call order; privilegeAtSet is filled
    // alongside it, so both always have the same length.
    std::vector<SYSTEMTIME> set;
    std::vector<bool> privilegeAtSet;
    // When not ERROR_SUCCESS, the set callback still records the time but then fails with this
    // code through SetLastError, as a refused system call would report it.
    DWORD failWith = ERROR_SUCCESS;

    // The getter hands out now and the setter records; both capture this, so the FakeLocalClock
    // must outlive the setter using them, which runSetter keeps within one scope.
    dudi::LocalTimeCalls calls() {
        return {[this](SYSTEMTIME* t) { *t = now; },
                [this](const SYSTEMTIME* t) {
                    set.push_back(*t);
                    privilegeAtSet.push_back(systemTimePrivilegeEnabled());
                    if (failWith != ERROR_SUCCESS) {
                        SetLastError(failWith);
                        return FALSE;
                    }
                    return TRUE;
                }};
    }
};

// Runs one correction and collects every outcome passed to the callback; the setter is destroyed
// when this returns.
std::vector<dudi::ClockSetOutcome> runSetter(FakeLocalClock& clock, std::int64_t stepUs) {
    dudi::WinClockSetter setter(clock.calls());
    std::vector<dudi::ClockSetOutcome> outcomes;
    // The correction as the exchange hands it: a new value and the moment it was worked out.
    const dudi::LocalMs measuredAt = 1'000'000;
    // The new value is in microseconds and its moment in milliseconds: a moment of 1,000,000 ms
    // with a step of 250,000 gives 1,000,250,000, and the cases expect the fake's time moved by
    // exactly that step.
    setter.setClock({measuredAt * 1000 + stepUs, measuredAt},
                    [&](const dudi::ClockSetOutcome& o) { outcomes.push_back(o); });
    return outcomes;
}

void stepsTheLocalTime() {
    // 12:00:00.000 less 75.004 s is 11:58:44.996; 23:59:59.900 plus 0.2005 s carries into the next
    // year at 00:00:00.100, the half millisecond not showing; a day back from 1 March 2026 lands
    // on 28 February, as 2026 is no leap year.
    struct Case {
        const char* name;
        SYSTEMTIME now;
        std::int64_t stepUs;
        SYSTEMTIME expected;
    } cases[] = {
        {"a quarter second ahead", at(2026, 12, 12, 12, 0, 0, 0), 250'000,
         at(2026, 12, 12, 12, 0, 0, 250)},
        {"75.004 s back", at(2026, 12, 12, 12, 0, 0, 0), -75'004'000,
         at(2026, 12, 12, 11, 58, 44, 996)},
        {"into the new year", at(2026, 12, 31, 23, 59, 59, 900), 200'500,
         at(2027, 1, 1, 0, 0, 0, 100)},
        {"a day back", at(2026, 3, 1, 0, 30, 0, 0), -86'400'000'000LL,
         at(2026, 2, 28, 0, 30, 0, 0)},
    };
    for (const Case& c : cases) {
        // A fresh clock for each case, so set and privilegeAtSet hold only this case's call.
        FakeLocalClock clock;
        clock.now = c.now;
        // The privilege state before the run, so the check afterwards tests that the setter leaves
        // it as it found it, whether it was on or off.
        const bool before = systemTimePrivilegeEnabled();
        const auto outcomes = runSetter(clock, c.stepUs);
        check(outcomes.size() == 1 && outcomes[0].fate == dudi::ClockFate::Set, c.name);
        check(clock.set.size() == 1 && same(clock.set[0], c.expected), c.name);
        check(clock.privilegeAtSet.size() == 1 && clock.privilegeAtSet[0],
              "the privilege is enabled while the clock is set");
        check(systemTimePrivilegeEnabled() == before, "the privilege is restored afterwards");
    }
}

// ERROR_PRIVILEGE_NOT_HELD must come out as NoPermission, while ERROR_INVALID_PARAMETER must come
// out as NotSet.
void reportsARefusal() {
    struct Case {
        DWORD error;
        dudi::ClockFate fate;
    } cases[] = {{ERROR_PRIVILEGE_NOT_HELD, dudi::ClockFate::NoPermission},
                 {ERROR_INVALID_PARAMETER, dudi::ClockFate::NotSet}};
    for (const Case& c : cases) {
        FakeLocalClock clock;
        clock.now = at(2026, 12, 12, 12, 0, 0, 0);
        clock.failWith = c.error;
        const auto outcomes = runSetter(clock, 1000);
        check(outcomes.size() == 1 && outcomes[0].fate == c.fate, "a refusal is reported");
        // Only a NotSet outcome is required to carry the system's text; for NoPermission this
        // check always passes.
        check(c.fate != dudi::ClockFate::NotSet || !outcomes[0].detail.empty(),
              "an unexpected failure carries the system's text");
    }
}

// Removes the system-time privilege from the process token outright, then expects the setter to
// report NoPermission without ever calling the set callback.
void leavesTheClockWithoutThePrivilege() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
    TOKEN_PRIVILEGES remove{};
    remove.PrivilegeCount = 1;
    remove.Privileges[0].Attributes = SE_PRIVILEGE_REMOVED;
    LookupPrivilegeValueA(nullptr, "SeSystemtimePrivilege", &remove.Privileges[0].Luid);
    // AdjustTokenPrivileges can return nonzero and still leave ERROR_NOT_ALL_ASSIGNED in
    // GetLastError, so success needs both conditions.
    const BOOL removed = AdjustTokenPrivileges(token, FALSE, &remove, 0, nullptr, nullptr) &&
                         GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    // Where the privilege cannot be removed the case is skipped with a note and counts as no
    // failure.
    if (!removed) {
        std::printf("note: this system cannot remove a privilege from a token\n");
        return;
    }
    FakeLocalClock clock;
    clock.now = at(2026, 12, 12, 12, 0, 0, 0);
    const auto outcomes = runSetter(clock, 1000);
    check(outcomes.size() == 1 && outcomes[0].fate == dudi::ClockFate::NoPermission,
          "a token without the privilege is reported as no permission");
    check(clock.set.empty(), "a token without the privilege leaves the clock alone");
}

} // namespace

int main() {
    stepsTheLocalTime();
    reportsARefusal();
    // Last: it takes the privilege away from this process for good.
    leavesTheClockWithoutThePrivilege();
    // The printed count matches the exit code.
    std::printf("%d failed\n", failures);
    return failures;
}
