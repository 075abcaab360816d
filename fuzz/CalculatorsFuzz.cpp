// Feeds arbitrary texts to the calculators as a user could type them. Whatever the texts, the
// AP line, the cloaking table and the skill values keep their shape and their ranges, or the
// window says why it cannot read them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "core/ApCalculator.h"
#include "core/CloakCalculator.h"
#include "core/DecimalText.h"
#include "core/OverskillCalculator.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

// The input split at its first two NUL bytes into three texts.
std::string_view field(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::regex apLine(R"(\d+ticks, \d{2,}:\d\d:\d\d \(\d\d:\d\d:\d\d\))");
    static const std::regex problem(
        R"((current ap|desired AP|Size|Skill|XP): (empty|not a whole number|not a number|too large))");
    static const std::regex percent(R"((\d{1,3}),(\d\d)%)");
    static const std::regex skill(R"(-?\d+,\d{4})");
    const dudi::LocaleFacts locale{"HH:mm:ss", "yyyy-MM-dd", ",", "AM", "PM"};

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view first = field(rest);
    const std::string_view second = field(rest);
    const std::string_view third = rest;

    const std::string line = dudi::apResult(first, second, 1'765'000'000'000, locale);
    check(std::regex_match(line, apLine) || std::regex_match(line, problem));

    if (const auto value = dudi::parseDecimal(first, ","))
        check(std::isfinite(*value));
    for (int device = -1; device <= 3; ++device) {
        const dudi::CloakTable table = dudi::cloakTable(first, second, device, locale);
        check(table.problem.empty() || std::regex_match(table.problem, problem));
        if (!table.problem.empty())
            continue;
        for (const dudi::CloakRow& row : table.rows)
            for (const std::string& cell : {row.single, row.triple}) {
                std::smatch m;
                check(std::regex_match(cell, m, percent));
                check(std::stoi(m[1]) < 100 || (m[1] == "100" && m[2] == "00"));
            }
    }

    const dudi::OverskillValues skills = dudi::overskillValues(third, locale);
    check(skills.problem.empty() || std::regex_match(skills.problem, problem));
    if (skills.problem.empty())
        for (const std::string& value : skills.values)
            check(std::regex_match(value, skill));
    return 0;
}
