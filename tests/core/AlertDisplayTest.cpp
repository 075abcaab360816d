/*
 * Checks two alert helpers against case tables. effectiveAlertDisplay picks how an alert is shown
 * from the stored choice and from whether the desktop places windows itself. alertNotice turns a
 * pop-up text and its step count into a notification's summary, body and timeout.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/AlertDisplay.h"
#include "core/Alerts.h"

using namespace dudi;

TEST(AlertDisplay, StoredChoiceWinsElseTheDesktopDecides) {
    // Stored 1, 2 and 3 decide outright. 0, 4, -1 and the lowest int32 all fall back to the
    // desktop: OwnPopup when it places windows, Notification when it does not.
    struct Case {
        std::int32_t stored;
        bool placesWindows;
        AlertDisplay shown;
    } cases[] = {
        {0, true, AlertDisplay::OwnPopup},
        {0, false, AlertDisplay::Notification},
        {1, false, AlertDisplay::OwnPopup},
        {2, true, AlertDisplay::Notification},
        {3, true, AlertDisplay::Both},
        {3, false, AlertDisplay::Both},
        {4, true, AlertDisplay::OwnPopup},
        {-1, false, AlertDisplay::Notification},
        {std::numeric_limits<std::int32_t>::min(), true, AlertDisplay::OwnPopup},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effectiveAlertDisplay(c.stored, c.placesWindows), c.shown)
            << c.stored << (c.placesWindows ? " placing" : " not placing");
}

TEST(AlertDisplay, NoticeSplitsCaptionFromTimeAndLastsAsThePopup) {
    LocaleFacts locale;
    const AlertNotice notice = alertNotice(alertText(locale, 1, 600), 5);
    EXPECT_EQ(notice.summary, "Planet Tick in:");
    EXPECT_EQ(notice.body, "00:10:00");
    EXPECT_EQ(notice.timeoutMs, 2500);

    // The summary is the text before the first line break, and the body is what follows any run of
    // CR and LF. Each step lasts 500 ms and a count below one counts as one. INT_MAX steps give
    // INT_MAX ms rather than overflowing.
    struct Case {
        const char* text;
        std::int32_t steps;
        const char* summary;
        const char* body;
        std::int32_t timeoutMs;
    } cases[] = {
        {"Only a caption", 1, "Only a caption", "", 500},
        {"Caption\n", 0, "Caption", "", 500},
        {"Caption\r\n\r\n12:00:00 PM", -7, "Caption", "12:00:00 PM", 500},
        {"", 20, "", "", 10000},
        {"A\n\rB", std::numeric_limits<std::int32_t>::max(), "A", "B",
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        const AlertNotice n = alertNotice(c.text, c.steps);
        EXPECT_EQ(n.summary, c.summary) << c.text;
        EXPECT_EQ(n.body, c.body) << c.text;
        EXPECT_EQ(n.timeoutMs, c.timeoutMs) << c.text;
    }
}
