#pragma once
// A made-up alliance-funds export for the measurements: years of payments by one alliance.
// The same seed gives the same bytes, so runs and machines compare.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace dudi::bench {

struct FundsFileShape {
    std::size_t lines = 1'000'000; // after the header
    std::size_t members = 1'000;
    std::uint32_t seed = 44;
};

inline std::vector<std::string> makeMemberNames(std::size_t count, std::mt19937& random) {
    static constexpr std::array<const char*, 16> syllables = {
        "kor", "van", "sil", "dra", "mek", "tal", "ori", "zen",
        "bri", "wik", "ax",  "lu",  "fen", "rho", "qua", "ty"};
    const auto word = [&] {
        std::string w = syllables[random() % syllables.size()];
        w += syllables[random() % syllables.size()];
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    };
    std::unordered_set<std::string> seen;
    std::vector<std::string> names;
    names.reserve(count);
    while (names.size() < count) {
        std::string name = word() + ' ' + word();
        // The syllables give 65 536 names; a number keeps any further one apart.
        if (!seen.insert(name).second)
            name += ' ' + std::to_string(names.size());
        names.push_back(std::move(name));
    }
    return names;
}

/// The whole file: a header, then one payment per line, CR LF ended, a fifth of the lines with
/// their fields in double quotes as some exports write them, about 44 bytes a line.
inline std::string makeFundsFile(const FundsFileShape& shape = {}) {
    std::mt19937 random(shape.seed);
    const std::vector<std::string> names = makeMemberNames(shape.members, random);
    std::string text = "Date,Direction,Member,Amount\r\n";
    text.reserve(shape.lines * 46);
    char date[32];
    for (std::size_t line = 0; line < shape.lines; ++line) {
        const std::size_t minute = line * 3;
        std::snprintf(date, sizeof date, "20%02zu-%02zu-%02zu %02zu:%02zu:%02zu",
                      18 + line / 200000, 1 + line / 16000 % 12, 1 + line / 600 % 28,
                      minute / 60 % 24, minute % 60, line * 7 % 60);
        const bool quoted = random() % 5 == 0;
        const char* direction = random() % 10 < 7 ? "in" : "out";
        const std::string& name = names[random() % names.size()];
        const std::string amount = std::to_string(1 + random() % 50000);
        const auto field = [&](const std::string& value) {
            return quoted ? '"' + value + '"' : value;
        };
        text += date;
        text += ',';
        text += field(direction);
        text += ',';
        text += field(name);
        text += ',';
        text += field(amount);
        text += "\r\n";
    }
    return text;
}

} // namespace dudi::bench
