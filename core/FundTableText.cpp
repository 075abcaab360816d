#include "core/FundTableText.h"

#include "core/FundOrder.h"

namespace dudi {

std::string csvField(std::string_view text) {
    if (text.find_first_of("\",\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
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
