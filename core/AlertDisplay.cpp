/*
 * Settles how a tick alert is displayed and builds the text and lifetime of a desktop
 * notification. effectiveAlertDisplay maps a stored choice to one of the three concrete displays,
 * and alertNotice splits an alert text into caption and body and turns the pop-up delay into
 * milliseconds.
 */
#include "core/AlertDisplay.h"

#include <algorithm>
#include <limits>

namespace dudi {
namespace {

constexpr std::int64_t kStepMs = 500;

} // namespace

// Stored values 1 to 3 pass through unchanged; 0 and any other number fall to the platform, so a
// stored 7 with placesWindows false gives Notification.
AlertDisplay effectiveAlertDisplay(std::int32_t stored, bool placesWindows) {
    switch (stored) {
    case static_cast<std::int32_t>(AlertDisplay::OwnPopup):
    case static_cast<std::int32_t>(AlertDisplay::Notification):
    case static_cast<std::int32_t>(AlertDisplay::Both):
        return static_cast<AlertDisplay>(stored);
    default:
        return placesWindows ? AlertDisplay::OwnPopup : AlertDisplay::Notification;
    }
}

AlertNotice alertNotice(std::string_view alertText, std::int32_t steps) {
    AlertNotice notice;
    // For "Planet Tick in:\n\r00:05:00" the first break ends the caption, and find_first_not_of
    // skips both break characters so the body starts at "00". With no break the whole text is the
    // summary and the body stays empty.
    const std::size_t lineEnd = alertText.find_first_of("\r\n");
    notice.summary = std::string(alertText.substr(0, lineEnd));
    if (lineEnd != std::string_view::npos) {
        const std::size_t bodyStart = alertText.find_first_not_of("\r\n", lineEnd);
        if (bodyStart != std::string_view::npos)
            notice.body = std::string(alertText.substr(bodyStart));
    }
    // The pop-up stays at least one step; a huge stored delay must not wrap around.
    const std::int64_t ms = std::max<std::int64_t>(steps, 1) * kStepMs;
    // Steps of 0 or below give 500 ms, 10 steps give 5000 ms, and anything past the int32 range is
    // clamped to its maximum.
    notice.timeoutMs = static_cast<std::int32_t>(
        std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
    return notice;
}

} // namespace dudi
