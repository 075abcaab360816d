#pragma once
// Each member's net payment into the alliance fund, in the order the members first appear.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dudi {

/// One member of the table: the name exactly as read and the net sum paid in.
struct FundRow {
    std::string name;
    std::int64_t net = 0;

    friend bool operator==(const FundRow&, const FundRow&) = default;
};

/// The rows with a hash index beside them, so that a payment finds its member in constant
/// time whatever the number of members, and whatever names a file holds: the hash is keyed
/// afresh for each index. Names match byte for byte.
class MemberSums {
public:
    MemberSums();

    /// Adds a signed amount to the member's row; a new member is appended with 0 first. A sum
    /// that would leave the 64-bit range is refused (false) and the row keeps its value.
    /// Throws std::length_error beyond 4 294 967 294 members.
    bool AddAmount(std::string_view name, std::int64_t amount);

    /// Adds the sums of a later part of the same file, row by row in their order, so that
    /// members new to this part follow in the order they first appeared. Returns how many rows
    /// were refused as AddAmount refuses them.
    std::size_t append(const MemberSums& later);

    const std::vector<FundRow>& rows() const { return m_rows; }
    /// Hands the rows over; the sums are empty afterwards.
    std::vector<FundRow> takeRows();

private:
    // Eight bytes, so that the index of a thousand members stays in the first-level cache.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t row = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    std::uint64_t hashName(std::string_view name) const;
    std::size_t findOrAppend(std::string_view name);
    void grow();

    std::vector<FundRow> m_rows;
    // Open addressing with linear probing, at most half full; the capacity is a power of two.
    std::vector<Slot> m_slots = std::vector<Slot>(64);
    std::array<std::uint64_t, 2> m_key{};
};

} // namespace dudi
