#pragma once
// The alert sound the pop-up repeats while it is up.

namespace dudi {

class AlertSound {
public:
    AlertSound() = default;
    AlertSound(const AlertSound&) = delete;
    AlertSound& operator=(const AlertSound&) = delete;
    virtual ~AlertSound() = default;

    /// Starts the clip without waiting for it; raises PlatformError when it cannot start.
    virtual void play() = 0;
};

} // namespace dudi
