#include "core/FundSums.h"

#include <cstring>
#include <stdexcept>

namespace dudi {
namespace {

template <class Word> std::uint64_t load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whole words only, overlapping at the end, so that no byte is copied one at a time: a name of
// a fund file takes two or three multiplications.
std::uint64_t hashName(std::string_view name) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* p = name.data();
    const std::size_t size = name.size();
    std::uint64_t h = size * kMultiplier;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8)
            h = (h ^ load<std::uint64_t>(p + at)) * kMultiplier;
        h = (h ^ load<std::uint64_t>(p + size - 8)) * kMultiplier;
    } else if (size >= 4) {
        h = (h ^ (load<std::uint32_t>(p) << 32 | load<std::uint32_t>(p + size - 4))) * kMultiplier;
    } else if (size > 0) {
        const auto byte = [p](std::size_t at) {
            return std::uint64_t{static_cast<unsigned char>(p[at])};
        };
        h = (h ^ (byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1))) * kMultiplier;
    }
    return h ^ (h >> 32);
}

// Equal bytes, compared a word at a time: no call for the few bytes of a name.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (load<std::uint64_t>(a + at) != load<std::uint64_t>(b + at))
                return false;
        return load<std::uint64_t>(a + size - 8) == load<std::uint64_t>(b + size - 8);
    }
    if (size >= 4)
        return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
               load<std::uint32_t>(a + size - 4) == load<std::uint32_t>(b + size - 4);
    for (std::size_t at = 0; at < size; ++at)
        if (a[at] != b[at])
            return false;
    return true;
}

} // namespace

bool MemberSums::AddAmount(std::string_view name, std::int64_t amount) {
    std::int64_t& net = m_rows[findOrAppend(name)].net;
    const bool fits = amount >= 0 ? net <= INT64_MAX - amount : net >= INT64_MIN - amount;
    if (fits)
        net += amount;
    return fits;
}

std::size_t MemberSums::append(const MemberSums& later) {
    std::size_t refused = 0;
    for (const FundRow& row : later.m_rows)
        refused += AddAmount(row.name, row.net) ? 0 : 1;
    return refused;
}

std::vector<FundRow> MemberSums::takeRows() {
    std::vector<FundRow> rows = std::move(m_rows);
    m_rows.clear();
    m_slots.assign(64, Slot{});
    return rows;
}

std::size_t MemberSums::findOrAppend(std::string_view name) {
    const auto hash = static_cast<std::uint32_t>(hashName(name));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.row == kEmpty) {
            if (m_rows.size() >= kEmpty)
                throw std::length_error("too many members");
            m_rows.push_back(FundRow{std::string(name), 0});
            slot = {hash, static_cast<std::uint32_t>(m_rows.size() - 1)};
            if (m_rows.size() * 2 > m_slots.size())
                grow();
            return m_rows.size() - 1;
        }
        if (slot.hash == hash) {
            const std::string& known = m_rows[slot.row].name;
            if (known.size() == name.size() && sameBytes(known.data(), name.data(), name.size()))
                return slot.row;
        }
    }
}

void MemberSums::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.row == kEmpty)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].row != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

} // namespace dudi
