/*
 * Works out the new stored day-time offset when Clock Sync's folded correction changes: the
 * previous fold is taken out of the signed offset and the new one put in.
 */
#include "core/CorrectionFold.h"

#include <algorithm>
#include <cstdio>

#include "core/TimeBase.h"

namespace dudi {
namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;

std::int64_t roundedSeconds(std::int64_t us) {
    // Beyond a day it is out of reach anyway; clamped, the sums below cannot overflow.
    const std::int64_t limit = std::int64_t{2} * kSecondsPerDay * kUsPerSecond;
    us = std::clamp(us, -limit, limit);
    const std::int64_t half = kUsPerSecond / 2;
    // Half a second rounds away from zero: 1.5 s gives 2, -1.5 s gives -2, 1,499,999 µs gives 1.
    return us < 0 ? -((-us + half) / kUsPerSecond) : (us + half) / kUsPerSecond;
}

std::string timeOfDayText(std::int64_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

} // namespace

std::optional<CorrectionChange> correctionChange(std::string_view dstoffset, bool negoff,
                                                 std::int32_t folded, std::int64_t offsetUs,
                                                 bool clockSet) {
    const std::optional<int> stored = parseTimeOfDay(dstoffset);
    if (!stored)
        return std::nullopt;
    const bool offBySeconds = offsetUs >= kUsPerSecond || offsetUs <= -kUsPerSecond;
    // Under a second either way, or a clock that could be set, folds nothing, which takes an
    // earlier fold back out.
    const std::int64_t wanted = !clockSet && offBySeconds ? roundedSeconds(offsetUs) : 0;
    if (wanted == folded)
        return std::nullopt;
    const std::int64_t current = negoff ? -std::int64_t{*stored} : *stored;
    // "01:00:00", folded 2 and 5.4 s off give 3600 - 2 + 5 = 3603, written "01:00:03" with a step
    // of +3.
    const std::int64_t next = current - folded + wanted;
    // A result of a full day or more either way is no change.
    if (next <= -kSecondsPerDay || next >= kSecondsPerDay)
        return std::nullopt;
    CorrectionChange change;
    change.dstoffset = timeOfDayText(next < 0 ? -next : next);
    change.negoff = next < 0;
    change.folded = static_cast<std::int32_t>(wanted);
    change.stepSeconds = static_cast<std::int32_t>(wanted - folded);
    return change;
}

std::string signedCorrectionText(std::int64_t seconds) {
    return (seconds < 0 ? "-" : "+") + timeOfDayText(seconds < 0 ? -seconds : seconds);
}

} // namespace dudi
