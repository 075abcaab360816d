#pragma once
// Folding a clock offset the program could not correct into the countdowns' own correction
// (Correction-Offset: dstoffset and negoff), and taking it back out once the clock is right.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dudi {

/// A change of the correction offered to the player, shown before it is applied.
struct CorrectionChange {
    std::string dstoffset;        // the new "hh:mm:ss"
    bool negoff = false;          // the new sign
    std::int32_t folded = 0;      // the part of the correction that stands for the clock's offset
    std::int32_t stepSeconds = 0; // what the change adds (negative: takes away)
};

/// The change to offer after a sync: while the clock could not be set and is off by a second
/// or more, the folded part becomes the offset rounded to the second (half away from zero);
/// once the clock is right (set, or off by less than a second) the folded part goes back out.
/// Nothing when the folded part is already right, the stored correction does not read, or
/// the result would not be a time of day.
std::optional<CorrectionChange> correctionChange(std::string_view dstoffset, bool negoff,
                                                 std::int32_t folded, std::int64_t offsetUs,
                                                 bool clockSet);

/// "+00:00:03" or "-00:01:02": a signed correction as the player reads it.
std::string signedCorrectionText(std::int64_t seconds);

} // namespace dudi
