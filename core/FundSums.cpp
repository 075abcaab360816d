#include "core/FundSums.h"

namespace dudi {
namespace {

// FNV-1a with a final mix: fast on the short names of a fund file, spread over all bits.
std::uint64_t hashName(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
}

} // namespace

bool MemberSums::AddAmount(std::string_view name, std::int64_t amount) {
    std::int64_t& net = m_rows[findOrAppend(name)].net;
    const bool fits = amount >= 0 ? net <= INT64_MAX - amount : net >= INT64_MIN - amount;
    if (fits)
        net += amount;
    return fits;
}

std::vector<FundRow> MemberSums::takeRows() {
    std::vector<FundRow> rows = std::move(m_rows);
    m_rows.clear();
    m_slots.assign(64, Slot{});
    return rows;
}

std::size_t MemberSums::findOrAppend(std::string_view name) {
    const std::uint64_t hash = hashName(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.row == kEmpty) {
            m_rows.push_back(FundRow{std::string(name), 0});
            slot = {hash, m_rows.size() - 1};
            if (m_rows.size() * 2 > m_slots.size())
                grow();
            return m_rows.size() - 1;
        }
        if (slot.hash == hash && m_rows[slot.row].name == name)
            return slot.row;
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
