/*
 * Sums signed amounts per member name, keeping the rows in a vector in first-appearance order and
 * a hash index beside them. AddAmount asks findOrAppend for the row. findOrAppend hashes the name
 * with SipHash-1-3 under a key drawn from std::random_device, then probes linearly from the hash's
 * low bits. Each slot's stored 32-bit hash is compared before the name bytes are. A new name gets
 * a new row at 0, and the slot table doubles once it is more than half full. Because every
 * instance has its own key, append reaches the other instance's rows by name, not by hash.
 */
#include "core/FundSums.h"

#include <cstring>
#include <random>
#include <stdexcept>

namespace dudi {
namespace {

template <class Word> std::uint64_t load(const char* bytes) {
    Word word;
    // memcpy reads the word in native byte order without needing the bytes to be aligned; a
    // narrower Word is zero-extended on return.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Called only with shifts of 13 to 32, so neither shift is by 64.
std::uint64_t rotl(std::uint64_t x, int b) {
    return x << b | x >> (64 - b);
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    // One SipHash round mixing the four state words.
    void round() {
        v0 += v1;
        v1 = rotl(v1, 13) ^ v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = rotl(v1, 17) ^ v2;
        v2 = rotl(v2, 32);
    }
    void absorb(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

} // namespace

// SipHash-1-3 under a key of this index's own: names crafted to collide in a fixed hash would
// turn every search into a walk through all of them, and without the key no file can aim at it.
std::uint64_t MemberSums::hashName(std::string_view name) const {
    // The key is mixed into SipHash's four standard initial constants.
    SipState s{m_key[0] ^ 0x736f6d6570736575ull, m_key[1] ^ 0x646f72616e646f6dull,
               m_key[0] ^ 0x6c7967656e657261ull, m_key[1] ^ 0x7465646279746573ull};
    const char* p = name.data();
    const std::size_t size = name.size();
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
        s.absorb(load<std::uint64_t>(p + at));
    // The last word carries the low byte of the length in its top byte and the 0 to 7 leftover
    // bytes below it in little-endian order; a 10-byte name absorbs one full word, then bytes 8
    // and 9 with 10 << 56.
    std::uint64_t last = std::uint64_t{size} << 56;
    for (std::size_t i = 0; at + i < size; ++i)
        last |= std::uint64_t{static_cast<unsigned char>(p[at + i])} << (8 * i);
    s.absorb(last);
    // One round per word during absorption and three rounds here give the 1-3 variant.
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

namespace {

// Equal bytes, compared a word at a time: no call for the few bytes of a name.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    if (size >= 8) {
        // The loop stops before the last full word, which is compared by an overlapping load
        // ending at size; for 12 bytes, bytes 0 to 7, then 4 to 11.
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (load<std::uint64_t>(a + at) != load<std::uint64_t>(b + at))
                return false;
        return load<std::uint64_t>(a + size - 8) == load<std::uint64_t>(b + size - 8);
    }
    // For 4 to 7 bytes, two overlapping 4-byte loads cover every byte.
    if (size >= 4)
        return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
               load<std::uint32_t>(a + size - 4) == load<std::uint32_t>(b + size - 4);
    for (std::size_t at = 0; at < size; ++at)
        if (a[at] != b[at])
            return false;
    return true;
}

} // namespace

MemberSums::MemberSums() {
    std::random_device entropy;
    for (std::uint64_t& word : m_key)
        word = std::uint64_t{entropy()} << 32 | entropy();
}

bool MemberSums::AddAmount(std::string_view name, std::int64_t amount) {
    std::int64_t& net = m_rows[findOrAppend(name)].net;
    // The check is made before adding, so no signed overflow happens; with net at INT64_MAX - 5
    // and an amount of 10, INT64_MAX - 10 is below net and the amount is refused.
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
    // The index goes back to 64 empty slots, so later adds start from an empty table.
    m_slots.assign(64, Slot{});
    return rows;
}

std::size_t MemberSums::findOrAppend(std::string_view name) {
    // Only the low 32 bits are kept; they are stored in the slot so that grow can place slots
    // without hashing the names again.
    const auto hash = static_cast<std::uint32_t>(hashName(name));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.row == kEmpty) {
            // A row number must stay below kEmpty, the marker of an unused slot.
            if (m_rows.size() >= kEmpty)
                throw std::length_error("too many members");
            m_rows.push_back(FundRow{std::string(name), 0});
            slot = {hash, static_cast<std::uint32_t>(m_rows.size() - 1)};
            // Growing right after an insert keeps the table at most half full, so every probe loop
            // meets an empty slot and ends.
            if (m_rows.size() * 2 > m_slots.size())
                grow();
            return m_rows.size() - 1;
        }
        // The stored hash screens out most other names before their bytes are compared.
        if (slot.hash == hash) {
            const std::string& known = m_rows[slot.row].name;
            if (known.size() == name.size() && sameBytes(known.data(), name.data(), name.size()))
                return slot.row;
        }
    }
}

void MemberSums::grow() {
    // The table doubles; only slots move, to positions recomputed from their stored hash under the
    // new mask, while rows keep their numbers.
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
