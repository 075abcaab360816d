#pragma once
// The Windows clock setter: SetLocalTime with the system-time privilege enabled for the call.

#include <windows.h>

#include <functional>

#include "ports/ClockSetter.h"

namespace dudi {

/// The two clock calls the setter makes; tests hand in fakes so that no test sets a clock.
struct LocalTimeCalls {
    std::function<void(SYSTEMTIME*)> getLocalTime;
    std::function<BOOL(const SYSTEMTIME*)> setLocalTime;
};

/// GetLocalTime and SetLocalTime.
LocalTimeCalls systemLocalTimeCalls();

class WinClockSetter final : public ClockSetter {
public:
    explicit WinClockSetter(LocalTimeCalls calls = systemLocalTimeCalls());

    /// Enables the process's system-time privilege, sets the clock and restores the privilege
    /// as it was. A token that cannot be opened or adjusted leaves the clock alone.
    void setClock(const ClockCorrection& correction, Done done) override;

private:
    ClockSetOutcome setWithPrivilege(std::int64_t stepUs) const;

    LocalTimeCalls m_calls;
};

} // namespace dudi
