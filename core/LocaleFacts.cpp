#include "core/LocaleFacts.h"

#include <cstddef>
#include <string_view>

namespace dudi {
namespace {

void appendNumber(std::string& out, long long value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

std::size_t runLength(std::string_view format, std::size_t at) {
    std::size_t n = 1;
    while (at + n < format.size() && format[at + n] == format[at])
        ++n;
    return n;
}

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

} // namespace

std::string formatTimeOfDay(const LocaleFacts& locale, long long secondsOfDay) {
    const long long day = 86400;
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
        const std::size_t width = n >= 2 ? 2 : 1;
        switch (c) {
        case 'h': {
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
            appendNumber(out, day, n >= 2 ? 2 : 1);
            break;
        case 'M':
            appendNumber(out, month, n >= 2 ? 2 : 1);
            break;
        case 'y':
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
