#pragma once
// The pop-up's display time and sound schedule, counted in steps of its 500 ms timer.

#include <cstdint>

namespace dudi {

class PopupCountdown {
public:
    struct Step {
        bool playSound;
        bool finished;
    };

    /// Restarts the count; steps of 0 or below still give one step.
    void start(std::int32_t steps, bool withSound);

    /// One timer step: the sound starts in steps 1, 5, 9, … of a pop-up with sound, and the
    /// count is finished when no step is left.
    Step tick();

    std::int64_t stepsLeft() const { return m_stepsLeft; }
    std::int64_t stepsTotal() const { return m_stepsTotal; }
    bool withSound() const { return m_withSound; }

private:
    // Wider than the stored setting so that counting down from its lowest value cannot
    // overflow.
    std::int64_t m_stepsLeft = 0;
    std::int64_t m_stepsTotal = 0;
    bool m_withSound = false;
};

} // namespace dudi
