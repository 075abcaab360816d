/*
 * Counts a pop-up's timer steps down, flagging sound on every fourth step from the first and
 * finishing at zero.
 */
#include "core/PopupCountdown.h"

namespace dudi {

void PopupCountdown::start(std::int32_t steps, bool withSound) {
    m_stepsLeft = steps;
    m_stepsTotal = steps;
    m_withSound = withSound;
}

PopupCountdown::Step PopupCountdown::tick() {
    const bool sound = m_withSound && (m_stepsTotal - m_stepsLeft) % 4 == 0;
    --m_stepsLeft;
    return {sound, m_stepsLeft <= 0};
}

} // namespace dudi
