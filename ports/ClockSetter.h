#pragma once
// Setting the computer's clock, the one service of the program that changes the system.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/SyncTexts.h"
#include "core/TimeBase.h"

namespace dudi {

/// A new value of the local clock and the local time at which it was worked out. The setter
/// applies the difference to the clock as it reads when the system takes the change, so the
/// time spent on the way (an administrator's password prompt, a slow bus) does not make the
/// clock late.
struct ClockCorrection {
    std::int64_t newLocalUs = 0;
    LocalMs measuredAt = 0;

    std::int64_t stepUs() const { return newLocalUs - measuredAt * 1000; }
};

/// Set, NoPermission, AutomaticSyncOn, or NotSet with the system's reason as the detail.
struct ClockSetOutcome {
    ClockFate fate = ClockFate::NotSet;
    std::string detail;
};

class ClockSetter {
public:
    using Done = std::function<void(const ClockSetOutcome&)>;

    ClockSetter() = default;
    ClockSetter(const ClockSetter&) = delete;
    ClockSetter& operator=(const ClockSetter&) = delete;
    virtual ~ClockSetter() = default;

    /// Asks the system to correct the clock; `done` is called once, when the system has
    /// answered (at once where it answers at once).
    virtual void setClock(const ClockCorrection& correction, Done done) = 0;
};

} // namespace dudi
