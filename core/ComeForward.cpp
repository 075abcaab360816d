/*
 * Builds and reads the single-line come-forward request: comeForwardRequest percent-encodes each
 * printable token into a name=value field, readComeForwardRequest splits a received line back into
 * fields and decodes them, and startupIdTime takes the launch time out of a startup id.
 */
#include "core/ComeForward.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace dudi {
namespace {

constexpr std::string_view kVerb = "come-forward";
constexpr std::string_view kActivationField = "xdg-activation-token";
constexpr std::string_view kStartupField = "desktop-startup-id";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Tokens are printable; a control character has no business in one.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Everything outside this set, space, "=" and "%" among it, is escaped, so a value can never split
// a field or the line.
bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string percentEncoded(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            // Upper-case digits of the high and low half: a space (0x20) becomes "%20".
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (isControl(static_cast<unsigned char>(value[i])))
            return std::nullopt;
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        // Both digits must exist: a value ending in "%4" is refused.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = hexValue(value[i + 1]);
        const int low = hexValue(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const int c = high * 16 + low;
        // A control character is refused after decoding too, so "%0A" fails the whole line.
        if (isControl(static_cast<unsigned char>(c)))
            return std::nullopt;
        out += static_cast<char>(c);
        i += 2;
    }
    return out;
}

} // namespace

std::string comeForwardRequest(const LaunchTokens& tokens) {
    std::string line(kVerb);
    const std::array<std::pair<std::string_view, const std::string*>, 2> fields{{
        {kActivationField, &tokens.activationToken},
        {kStartupField, &tokens.startupId},
    }};
    for (const auto& [name, value] : fields) {
        // A token holding a control character is left out instead of escaped.
        const bool printable = std::none_of(value->begin(), value->end(), [](char c) {
            return isControl(static_cast<unsigned char>(c));
        });
        if (value->empty() || !printable)
            continue;
        line += ' ';
        line += name;
        line += '=';
        line += percentEncoded(*value);
    }
    line += '\n';
    // Too long with its tokens: every token is dropped and the bare line is sent.
    if (line.size() > kLongestComeForwardRequest)
        return std::string(kVerb) + '\n';
    return line;
}

std::optional<LaunchTokens> readComeForwardRequest(std::string_view line) {
    if (line.size() > kLongestComeForwardRequest || !line.ends_with('\n'))
        return std::nullopt;
    line.remove_suffix(1);
    // A prefix match alone lets "come-forwardX" through here; the space check below then refuses
    // it.
    if (!line.starts_with(kVerb))
        return std::nullopt;
    line.remove_prefix(kVerb.size());
    LaunchTokens tokens;
    while (!line.empty()) {
        if (line.front() != ' ')
            return std::nullopt;
        line.remove_prefix(1);
        // A field runs to the next space; two spaces in a row or a trailing space give an empty
        // field, which has no "=" and refuses the line.
        const std::string_view field = line.substr(0, line.find(' '));
        line.remove_prefix(field.size());
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        const std::optional<std::string> value = percentDecoded(field.substr(equals + 1));
        if (!value)
            return std::nullopt;
        const std::string_view name = field.substr(0, equals);
        // A name given twice keeps its last value.
        if (name == kActivationField)
            tokens.activationToken = *value;
        else if (name == kStartupField)
            tokens.startupId = *value;
    }
    return tokens;
}

std::optional<std::uint32_t> startupIdTime(std::string_view startupId) {
    constexpr std::string_view kTime = "_TIME";
    // The last "_TIME" counts, and the whole rest must be a decimal that fits 32 bits:
    // "x_TIME1234" gives 1234, "x_TIME12a" gives nothing.
    const std::size_t at = startupId.rfind(kTime);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = startupId.substr(at + kTime.size());
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return time;
}

} // namespace dudi
