#pragma once
// A made-up alliance-funds export for the measurements: years of payments by one alliance.
// The same seed gives the same bytes, so runs and machines compare.

#include <array>
#include <bit>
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

/// Names of 19 eight-byte words that differ only in the top bit of some words, an even number of
/// them: a hash that folds word after word by xor and multiplication gives them all one value,
/// whatever its seed, so a member index built on one would search them one after another.
inline std::vector<std::string> makeCollidingNames(std::size_t count) {
    constexpr std::size_t kWords = 19;
    std::vector<std::string> names;
    names.reserve(count);
    for (std::uint32_t flips = 0; names.size() < count; ++flips) {
        if (std::popcount(flips) % 2 != 0)
            continue;
        std::string name(kWords * 8, 'a');
        for (std::size_t word = 0; word < kWords; ++word)
            if (flips >> word & 1)
                name[word * 8 + 7] = static_cast<char>(0xE1);
        names.push_back(std::move(name));
    }
    return names;
}

/// Random names of the same length as makeCollidingNames' and the same letters.
inline std::vector<std::string> makeRandomLongNames(std::size_t count, std::mt19937& random) {
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name(std::size_t{19} * 8, 'a');
        for (char& c : name)
            if (random() % 2 != 0)
                c = static_cast<char>(0xE1);
        names.push_back(std::move(name));
    }
    return names;
}

/// A file of one payment by each name, in the order given.
inline std::string makeFileOfNames(const std::vector<std::string>& names) {
    std::string text = "Date,Direction,Member,Amount\r\n";
    for (const std::string& name : names)
        text += "2024-01-01,in," + name + ",1\r\n";
    return text;
}

} // namespace dudi::bench
