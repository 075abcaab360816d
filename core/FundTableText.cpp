/*
 * Writes member rows as CSV text: a header line, then each name through csvField and each net
 * through netText. csvField first replaces control characters (C0, DEL, and C1 in their two-byte
 * UTF-8 form) with U+FFFD, then wraps the field in double quotes only when a quote or comma is
 * left.
 */
#include "core/FundTableText.h"

#include "core/FundOrder.h"

namespace dudi {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The length of the control character at the start of text, 0 when it begins with none.
std::size_t controlAt(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    // This includes CR and LF, so a line break in a name becomes U+FFFD as well.
    if (isControl(byte))
        return 1;
    // C1 controls written in UTF-8: U+0080 to U+009F.
    if (byte == 0xC2 && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
        static_cast<unsigned char>(text[1]) <= 0x9F)
        return 2;
    return 0;
}

std::string withoutControls(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    while (!text.empty()) {
        const std::size_t control = controlAt(text);
        if (control > 0) {
            safe += kReplacement;
            text.remove_prefix(control);
        } else {
            safe += text[0];
            text.remove_prefix(1);
        }
    }
    return safe;
}

bool hasControl(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at)
        if (controlAt(text.substr(at)) > 0)
            return true;
    return false;
}

} // namespace

std::string csvField(std::string_view text) {
    // The scan comes first so that a name without controls is copied once, without the
    // character-by-character rebuild.
    std::string safe = hasControl(text) ? withoutControls(text) : std::string(text);
    // Line breaks are gone by now, so a quote or a comma is all that calls for quoting.
    if (safe.find_first_of("\",") == std::string::npos)
        return safe;
    std::string quoted = "\"";
    for (const char c : safe) {
        // A quote inside the field is doubled: a"b is written as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string fundTableCsv(const std::vector<FundRow>& rows) {
    std::string text = "member,net\n";
    for (const FundRow& row : rows) {
        text += csvField(row.name);
        text += ',';
        text += netText(row.net);
        text += '\n';
    }
    return text;
}

} // namespace dudi
