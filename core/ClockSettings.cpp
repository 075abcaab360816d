/*
 * Resets the settings to defaults and reads the hex digits of the pop-up mask.
 */
#include "core/ClockSettings.h"

namespace dudi {

void setDefaults(TClockSettings& settings) {
    const bool negoff = settings.negoff;
    const bool debugMode = settings.debg_mode;
    settings = TClockSettings{};
    settings.negoff = negoff;
    settings.debg_mode = debugMode;
}

int popupGroup(std::int32_t popupsWhat, int k) {
    // 0x0F30 with k 1: 0xF3, then 3.
    std::int32_t v = popupsWhat;
    for (int i = 0; i < k; ++i)
        v /= 16;
    return static_cast<int>(v % 16);
}

} // namespace dudi
