#pragma once
// The kernel's real-time clock, reached directly: only a process holding CAP_SYS_TIME may
// step it. The setter falls back to it where no time service answers on the system bus.

#include <cstdint>
#include <memory>

#include "ports/ClockSetter.h"

namespace dudi {

class KernelClock {
public:
    KernelClock() = default;
    KernelClock(const KernelClock&) = delete;
    KernelClock& operator=(const KernelClock&) = delete;
    virtual ~KernelClock() = default;

    /// Whether this process may set the clock itself (CAP_SYS_TIME in its effective set).
    virtual bool holdsTimePrivilege() const = 0;
    /// Moves the clock by the step.
    virtual ClockSetOutcome step(std::int64_t stepUs) = 0;
};

/// clock_settime on CLOCK_REALTIME.
std::unique_ptr<KernelClock> makeKernelClock();

} // namespace dudi
