/*
 * Formats times of day and dates by locale format strings and reduces a long time format to a
 * clock pattern. Each formatter walks its format, copying quoted literals through appendQuoted and
 * treating each run of one pattern letter as one field whose length picks the padding or the name
 * form. clockPattern splits the format into tokens and keeps only the span from the first hour to
 * the last minute or second, with one AM/PM marker before or after it. A day period "B" becomes
 * "AP", and zone and millisecond fields are dropped.
 */
#include "core/LocaleFacts.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/TimeBase.h"

namespace dudi {
namespace {

// Pads with zeros to the width and never shortens: 7 at width 2 is "07", 2024 at width 2 stays
// "2024".
void appendNumber(std::string& out, long long value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

// The run of equal characters starting at at is always at least 1 long.
std::size_t runLength(std::string_view format, std::size_t at) {
    std::size_t n = 1;
    while (at + n < format.size() && format[at + n] == format[at])
        ++n;
    return n;
}

// An A or a outside quotes makes the 'h' fields 12-hour.
bool hasMarker(std::string_view format) {
    bool quoted = false;
    for (char c : format) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'A' || c == 'a'))
            return true;
    }
    return false;
}

// Copies a quoted literal starting at format[at] == '\''; returns the index after it.
std::size_t appendQuoted(std::string& out, std::string_view format, std::size_t at) {
    std::size_t i = at + 1;
    // Two quotes right after the opening quote stand for one literal quote; inside a quoted span a
    // doubled quote is one quote too, and an unclosed span runs to the end of the format.
    if (i < format.size() && format[i] == '\'') {
        out += '\'';
        return i + 1;
    }
    while (i < format.size()) {
        if (format[i] == '\'') {
            if (i + 1 < format.size() && format[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        out += format[i++];
    }
    return i;
}

// Monday 0 to Sunday 6, for a date of the proleptic Gregorian calendar.
std::size_t dayOfWeek(int year, int month, int day) {
    static constexpr int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        --year;
    // For 2024-01-01 the year becomes 2023; 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 = 1,
    // which shifts to 0, Monday.
    const int sundayFirst =
        (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
    return static_cast<std::size_t>((sundayFirst + 6) % 7);
}

enum class TokenKind { Hour, Minute, Second, Marker, Dropped, Literal };

struct Token {
    TokenKind kind;
    std::string text; // as written in the format
};

std::vector<Token> timeTokens(std::string_view format) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            std::string ignored;
            // appendQuoted is used here only to find the end; the token keeps its quotes, so the
            // literal stays quoted in the pattern built from it.
            const std::size_t end = appendQuoted(ignored, format, i);
            tokens.push_back({TokenKind::Literal, std::string(format.substr(i, end - i))});
            i = end;
            continue;
        }
        std::size_t n = runLength(format, i);
        TokenKind kind = TokenKind::Literal;
        std::string text(format.substr(i, n));
        switch (c) {
        case 'h':
        case 'H':
            kind = TokenKind::Hour;
            break;
        case 'm':
            kind = TokenKind::Minute;
            break;
        case 's':
            kind = TokenKind::Second;
            break;
        case 'A':
        case 'a':
            kind = TokenKind::Marker;
            // A marker takes "AP" or "ap" as two characters, otherwise one, and its text is
            // normalized to "AP" or "ap".
            n = i + 1 < format.size() && (format[i + 1] == 'P' || format[i + 1] == 'p') ? 2 : 1;
            text = c == 'A' ? "AP" : "ap";
            break;
        case 'B': // a flexible day period ("in the afternoon"): the nearest we have is AM/PM
            kind = TokenKind::Marker;
            n = 1;
            text = "B";
            break;
        case 't': // the zone name
        case 'z': // milliseconds
            // These tokens never reach the clock pattern.
            kind = TokenKind::Dropped;
            break;
        default:
            break;
        }
        tokens.push_back({kind, text});
        i += n;
    }
    return tokens;
}

// Whether the literal text between two tokens holds a space (plain, no-break or narrow).
bool hasBlank(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const std::string& text = tokens[i].text;
        if (tokens[i].kind != TokenKind::Literal)
            continue;
        // Plain space, tab, and the UTF-8 forms of the no-break space and narrow no-break space.
        for (std::string_view blank : {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"})
            if (text.find(blank) != std::string::npos)
                return true;
    }
    return false;
}

} // namespace

std::string clockPattern(std::string_view longTimeFormat) {
    const std::vector<Token> tokens = timeTokens(longTimeFormat);
    // Returns the first index of the kind, or the last when last is true.
    const auto find = [&](TokenKind kind, bool last) -> std::optional<std::size_t> {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].kind == kind && (last || !at))
                at = i;
        return at;
    };
    const auto hour = find(TokenKind::Hour, false);
    const auto minute = find(TokenKind::Minute, true);
    // Without an hour and a following minute, the format cannot give a clock, so a fixed 24-hour
    // pattern is used.
    if (!hour || !minute || *minute < *hour)
        return "HH:mm:ss";
    const auto second = find(TokenKind::Second, true);
    const std::size_t first = *hour;
    // "HH:mm:ss.zzz" ends at ss, so the "." and the dropped zzz after it are left out, giving
    // "HH:mm:ss".
    const std::size_t last = second && *second > *minute ? *second : *minute;

    // A real marker wins over a day period.
    std::optional<std::size_t> marker;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Marker &&
            (!marker || (tokens[*marker].text == "B" && tokens[i].text != "B")))
            marker = i;
    const auto markerText = [&] {
        return tokens[*marker].text == "B" ? std::string("AP") : tokens[*marker].text;
    };

    std::string pattern;
    // A marker before the hour is placed first, followed by one space when any blank literal stood
    // between them.
    if (marker && *marker < first)
        pattern += markerText() + (hasBlank(tokens, *marker + 1, first) ? " " : "");
    for (std::size_t i = first; i <= last; ++i)
        if (tokens[i].kind != TokenKind::Dropped &&
            !(tokens[i].kind == TokenKind::Marker && i != marker))
            pattern += tokens[i].kind == TokenKind::Marker ? markerText() : tokens[i].text;
    // "h:mm:ss AP" gives the span "h:mm:ss", then one space, since a blank lies between, then
    // "AP".
    if (marker && *marker > last)
        pattern += (hasBlank(tokens, last + 1, *marker) ? " " : "") + markerText();
    return pattern;
}

std::string formatTimeOfDay(const LocaleFacts& locale, long long secondsOfDay) {
    const long long day = kSecondsPerDay;
    // The value is brought into one day: -60 becomes 86340, which is 23:59:00.
    const long long t = ((secondsOfDay % day) + day) % day;
    const long long hour = t / 3600, minute = t / 60 % 60, second = t % 60;
    const std::string_view format = locale.longTimeFormat;
    const bool twelveHour = hasMarker(format);

    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            i = appendQuoted(out, format, i);
            continue;
        }
        const std::size_t n = runLength(format, i);
        // One letter gives no padding and two or more give two digits: hour 7 is "7" for h and
        // "07" for hh.
        const std::size_t width = n >= 2 ? 2 : 1;
        switch (c) {
        case 'h': {
            // In 12-hour form, hours 0 and 12 both show as 12; without a marker, 'h' shows the
            // 24-hour value.
            const long long h12 = hour % 12 == 0 ? 12 : hour % 12;
            appendNumber(out, twelveHour ? h12 : hour, width);
            break;
        }
        case 'H':
            appendNumber(out, hour, width);
            break;
        case 'm':
            appendNumber(out, minute, width);
            break;
        case 's':
            appendNumber(out, second, width);
            break;
        case 'A':
        case 'a': {
            std::string marker = hour < 12 ? locale.amDesignator : locale.pmDesignator;
            // The lowercase marker lowercases only ASCII letters of the locale's designator.
            if (c == 'a')
                for (char& ch : marker)
                    if (ch >= 'A' && ch <= 'Z')
                        ch = static_cast<char>(ch - 'A' + 'a');
            out += marker;
            // "AP" and "ap" are one marker token, as is a lone "A".
            const std::size_t taken =
                i + 1 < format.size() && (format[i + 1] == 'P' || format[i + 1] == 'p') ? 2 : 1;
            i += taken;
            continue;
        }
        default:
            // Any other character, letter or not, is copied as many times as it runs.
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

std::string formatDate(const LocaleFacts& locale, int year, int month, int day) {
    const std::string_view format = locale.shortDateFormat;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            i = appendQuoted(out, format, i);
            continue;
        }
        const std::size_t n = runLength(format, i);
        switch (c) {
        case 'd':
            // d and dd are the day number padded to the run length; ddd and longer name the
            // weekday, but only for months 1 to 12, which dayOfWeek's table needs.
            if (n >= 3 && month >= 1 && month <= 12)
                out += (n == 3 ? locale.shortDayNames
                               : locale.longDayNames)[dayOfWeek(year, month, day)];
            else
                appendNumber(out, day, n);
            break;
        case 'M':
            // MMM gives the short month name and MMMM or longer the long one; shorter runs give
            // the number.
            if (n >= 3 && month >= 1 && month <= 12)
                out += (n == 3 ? locale.shortMonthNames
                               : locale.longMonthNames)[static_cast<std::size_t>(month - 1)];
            else
                appendNumber(out, month, n);
            break;
        case 'y':
            // yyyy or longer writes four digits; y, yy and yyy write two, so 2005 becomes "05".
            if (n >= 4)
                appendNumber(out, year, 4);
            else
                appendNumber(out, year % 100, 2);
            break;
        default:
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

} // namespace dudi
