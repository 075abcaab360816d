/*
 * Formats the clock-sync window's status lines. The offset line rounds microseconds to
 * milliseconds with half-to-even rounding and shows the magnitude through the locale's time
 * format. The fate line looks up its text in a fixed table and appends any detail.
 */
#include "core/SyncTexts.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/TimeBase.h"

namespace dudi {
namespace {

constexpr std::int64_t kMsPerDay = std::int64_t{kSecondsPerDay} * kMsPerSecond;

constexpr std::array kFateTexts{
    std::pair{ClockFate::Waiting, "Asking the time server\u2026"},
    std::pair{ClockFate::Setting, "Setting the clock\u2026"},
    std::pair{ClockFate::Set, "Clock set"},
    std::pair{ClockFate::NoPermission, "Clock not set: no permission"},
    std::pair{ClockFate::AutomaticSyncOn, "Clock not set: automatic time sync is on"},
    std::pair{ClockFate::ServerUnsynchronised, "Clock not set: server unsynchronised"},
    std::pair{ClockFate::NoReply, "No reply: clock not set"},
    std::pair{ClockFate::NotSet, "Clock not set"},
    std::pair{ClockFate::Failed, "Failed"},
};

} // namespace

// This floors the division so that rest stays within 0..999 for negative input. For −1500 µs: ms
// is −2, rest is 500, and −2 is even, so the result stays −2; 1500 gives 2 and 2500 also gives 2.
std::int64_t roundHalfEvenToMs(std::int64_t us) {
    std::int64_t ms = us / 1000;
    std::int64_t rest = us % 1000; // same sign as us
    if (rest < 0) {
        --ms;
        rest += 1000;
    }
    if (rest > 500 || (rest == 500 && ms % 2 != 0))
        ++ms;
    return ms;
}

std::string offsetText(const LocaleFacts& locale, std::int64_t offsetUs) {
    // The magnitude is wrapped modulo one day before formatting. The sign comes from the unrounded
    // offset, so −400 µs rounds to 0 yet still shows "- ".
    const std::int64_t magnitude = std::llabs(roundHalfEvenToMs(offsetUs)) % kMsPerDay;
    const std::int64_t ms = magnitude % 1000;
    std::string text = "Off: ";
    if (offsetUs < 0)
        text += "- ";
    text += formatTimeOfDay(locale, magnitude / 1000);
    text += '.';
    // The milliseconds are always three digits with leading zeros, so 7 ms shows as 007.
    text += static_cast<char>('0' + ms / 100);
    text += static_cast<char>('0' + ms / 10 % 10);
    text += static_cast<char>('0' + ms % 10);
    return text;
}

std::string clockFateText(ClockFate fate, std::string_view detail) {
    std::string text;
    // The scan runs the whole table, so a later duplicate would win; a fate missing from the table
    // would leave only the detail.
    for (const auto& [f, t] : kFateTexts)
        if (f == fate)
            text = t;
    if (!detail.empty()) {
        text += ": ";
        text += detail;
    }
    return text;
}

} // namespace dudi
