/*
 * Checks the program's formatting of times, durations and dates against every locale Qt can list,
 * using the LocaleFacts built by localeFactsOf. Times are stripped of their am/pm designators and
 * surrounding blanks, so only the clock part is examined. Durations must run past 24 hours with no
 * designator, and a negative one must be the positive text with a leading minus. Dates must equal
 * QLocale's own short format wherever the locale writes ASCII digits.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <string>
#include <string_view>

#include "core/LocaleFacts.h"
#include "platform/SystemLocale.h"

namespace dudi {
namespace {

// Blanks that may surround a designator. The entries differ in byte length, so each is removed by
// its own size.
constexpr std::string_view kBlanks[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};

std::string_view trimBlanks(std::string_view s) {
    // Repeats whole passes until one removes nothing, so runs that mix different blanks come off
    // both ends.
    for (bool again = true; again;) {
        again = false;
        for (std::string_view blank : kBlanks) {
            if (s.starts_with(blank)) {
                s.remove_prefix(blank.size());
                again = true;
            }
            if (s.ends_with(blank)) {
                s.remove_suffix(blank.size());
                again = true;
            }
        }
    }
    return s;
}

// The clock of a rendered time without the morning/afternoon marker before or after it.
std::string_view withoutMarker(std::string_view text, const LocaleFacts& facts) {
    // Each non-empty designator is removed once: from the front if the text starts with it,
    // otherwise from the back.
    for (const std::string& marker : {facts.amDesignator, facts.pmDesignator}) {
        if (marker.empty())
            continue;
        if (text.starts_with(marker))
            text.remove_prefix(marker.size());
        else if (text.ends_with(marker))
            text.remove_suffix(marker.size());
    }
    return trimBlanks(text);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every locale Qt has data for; the first test asserts there are more than 100.
QList<QLocale> everyLocale() {
    return QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                    QLocale::AnyTerritory);
}

TEST(SystemLocale, LongTimeIsTheClockAloneInEveryLocale) {
    const QList<QLocale> locales = everyLocale();
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        const LocaleFacts facts = localeFactsOf(locale);
        // 14:03:07 and 02:03:07, one afternoon time and one morning time, so both designators are
        // used. Only the minutes contain a 3, so the find below checks that the minutes are
        // written.
        for (const long long seconds : {14 * 3600 + 3 * 60 + 7, 2 * 3600 + 3 * 60 + 7}) {
            const std::string text = formatTimeOfDay(facts, seconds);
            const std::string_view clock = withoutMarker(text, facts);
            SCOPED_TRACE(locale.name().toStdString() + " [" +
                         locale.timeFormat(QLocale::LongFormat).toStdString() + "] -> [" + text +
                         "]");
            ASSERT_FALSE(clock.empty());
            // Nothing before the hours or after the seconds, no brackets of a zone name.
            EXPECT_TRUE(isDigit(clock.front()));
            EXPECT_TRUE(isDigit(clock.back()));
            EXPECT_EQ(clock.find_first_of("()[]"), std::string_view::npos);
            EXPECT_NE(clock.find('3'), std::string_view::npos);
        }
    }
}

TEST(SystemLocale, DurationsAreHoursMinutesSecondsWithoutMarkerInEveryLocale) {
    for (const QLocale& locale : everyLocale()) {
        const LocaleFacts facts = localeFactsOf(locale);
        // 30 h 3 min 7 s, past 24 h, so the text must start with 30 rather than wrap around to a
        // time of day.
        const std::string text = formatDuration(facts, 30 * 3600 + 3 * 60 + 7);
        SCOPED_TRACE(locale.name().toStdString() + " [" + facts.longTimeFormat + "] -> [" + text +
                     "]");
        EXPECT_TRUE(text.starts_with("30"));
        EXPECT_TRUE(isDigit(text.back()));
        for (const std::string& marker : {facts.amDesignator, facts.pmDesignator})
            if (!marker.empty())
                EXPECT_EQ(text.find(marker), std::string::npos);
        // The negative duration is the same text with a minus in front.
        EXPECT_EQ(formatDuration(facts, -(30 * 3600 + 3 * 60 + 7)), "-" + text);
    }
}

TEST(SystemLocale, ShortDateAsTheLocaleWritesIt) {
    const QDate date(2026, 12, 3);
    int compared = 0;
    for (const QLocale& locale : everyLocale()) {
        // Locales with digits of their own: the program writes ASCII digits.
        if (locale.zeroDigit() != QStringLiteral("0"))
            continue;
        const LocaleFacts facts = localeFactsOf(locale);
        EXPECT_EQ(formatDate(facts, 2026, 12, 3),
                  locale.toString(date, QLocale::ShortFormat).toStdString())
            << locale.name().toStdString() << " [" << facts.shortDateFormat << "]";
        ++compared;
    }
    EXPECT_GT(compared, 100);
    // The C locale's short format gives the day, the abbreviated month and the year.
    EXPECT_EQ(formatDate(localeFactsOf(QLocale::c()), 2026, 12, 3), "3 Dec 2026");
}

} // namespace
} // namespace dudi
