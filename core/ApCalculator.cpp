#include "core/ApCalculator.h"

#include <utility>

#include "core/IntegerText.h"

namespace dudi {
namespace {

constexpr std::int64_t kMsPerDay = std::int64_t{kSecondsPerDay} * kMsPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Tenths of a second since local midnight, halves rounded to even.
std::int64_t roundedTenths(std::int64_t msOfDay) {
    std::int64_t tenths = msOfDay / 100;
    const std::int64_t rest = msOfDay % 100;
    if (rest > 50 || (rest == 50 && tenths % 2 != 0))
        ++tenths;
    return tenths;
}

} // namespace

ApPlan planAp(std::int32_t current, std::int32_t desired, LocalMs now) {
    const std::int64_t difference = std::int64_t{desired} - current;
    ApPlan plan;
    plan.end = now;
    if (difference <= 0)
        return plan;
    plan.ticks = (difference + kApPerTick - 1) / kApPerTick;
    const LocalMs midnight = floorDiv(now, kMsPerDay) * kMsPerDay;
    const std::int64_t tenths = roundedTenths(now - midnight);
    // On a boundary the next tick is a whole period away, never zero.
    const std::int64_t toNextTick = kApTickTenths - tenths % kApTickTenths;
    plan.waitTenths = (plan.ticks - 1) * kApTickTenths + toNextTick;
    // Counted from the rounded time, so that the end is the tick itself: from the exact time
    // it could fall a few milliseconds short and show the second before the tick.
    plan.end = midnight + (tenths + plan.waitTenths) * 100;
    return plan;
}

std::string apResultLine(const ApPlan& plan, const LocaleFacts& locale) {
    return std::to_string(plan.ticks) + "ticks, " + formatDuration(locale, plan.waitTenths / 10) +
           " (" + formatTimeOfDay(locale, floorDiv(plan.end, kMsPerSecond)) + ")";
}

std::string apResult(std::string_view currentText, std::string_view desiredText, LocalMs now,
                     const LocaleFacts& locale) {
    const auto current = readInteger(currentText);
    const auto desired = readInteger(desiredText);
    for (const auto& [caption, reading] :
         {std::pair{"current ap", &current}, std::pair{"desired AP", &desired}})
        if (const auto* fault = std::get_if<InputFault>(reading))
            return std::string(caption) + ": " + std::string(inputFaultText(*fault));
    return apResultLine(
        planAp(std::get<std::int32_t>(current), std::get<std::int32_t>(desired), now), locale);
}

} // namespace dudi
