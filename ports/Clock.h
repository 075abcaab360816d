#pragma once
// The local clock and the zone bias, the program's only view of the system time.

#include <memory>

#include "core/TimeBase.h"

namespace dudi {

class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    /// Local wall-clock time in ms since 1970-01-01 00:00 local time.
    virtual LocalMs nowLocal() const = 0;
    /// Minutes to add to local time to get UTC (west of Greenwich positive), daylight
    /// saving included. Raises an AppError when the system cannot tell.
    virtual int zoneBiasMinutes() const = 0;
};

} // namespace dudi
