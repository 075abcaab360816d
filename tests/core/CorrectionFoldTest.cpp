/*
 * Checks correctionChange, which folds the measured clock offset, in whole seconds, into the
 * player's time correction text and its negative flag. It returns the new folded total and the
 * step from the old one, or nothing when no change is due. The folded seconds are taken back out
 * when the offset falls under a second or the clock has been set.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/CorrectionFold.h"

using namespace dudi;

// Offsets under a second count as zero, and larger ones round half away from zero: 3.2 s folds 3
// and −2.5 s folds −3. The correction moves by the step, so with 3 already folded an offset of 5 s
// steps by 2 and turns 00:00:03 into 00:00:05. The signed sum is rewritten with the flag, so +2 −
// 5 gives 00:00:03 negative. A text that does not read, a result beyond a day, or the lowest int64
// offset gives nothing.
TEST(CorrectionFold, OffsetIsFoldedInAndTakenBackOut) {
    struct Case {
        const char* what;
        const char* dstoffset;
        bool negoff;
        std::int32_t folded;
        std::int64_t offsetUs;
        bool clockSet;
        std::optional<CorrectionChange> change;
    } cases[] = {
        {"clock 3 s behind, no correction", "00:00:00", false, 0, 3'000'000, false,
         CorrectionChange{"00:00:03", false, 3, 3}},
        {"added to the player's own", "00:01:00", false, 0, 3'200'000, false,
         CorrectionChange{"00:01:03", false, 3, 3}},
        {"clock ahead against a negative correction", "00:00:10", true, 0, -2'500'000, false,
         CorrectionChange{"00:00:13", true, -3, -3}},
        {"crossing zero changes the sign", "00:00:02", false, 0, -5'000'000, false,
         CorrectionChange{"00:00:03", true, -5, -5}},
        {"under a second: nothing to fold", "00:00:00", false, 0, 999'999, false, std::nullopt},
        {"half a second rounds away from zero", "00:00:00", false, 0, -1'500'000, false,
         CorrectionChange{"00:00:02", true, -2, -2}},
        {"already folded", "00:00:03", false, 3, 3'100'000, false, std::nullopt},
        {"drifted further", "00:00:03", false, 3, 5'000'000, false,
         CorrectionChange{"00:00:05", false, 5, 2}},
        {"clock right again", "00:01:03", false, 3, 20'000, false,
         CorrectionChange{"00:01:00", false, 0, -3}},
        {"clock set after all", "00:00:03", false, 3, 3'000'000, true,
         CorrectionChange{"00:00:00", false, 0, -3}},
        {"clock set, nothing folded", "00:00:00", false, 0, 3'000'000, true, std::nullopt},
        {"correction that does not read", "1:2:3:4", false, 0, 3'000'000, false, std::nullopt},
        {"beyond a day", "23:59:58", false, 0, 3'000'000, false, std::nullopt},
        {"an absurd offset", "00:00:00", false, 0, std::numeric_limits<std::int64_t>::min(), false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto change =
            correctionChange(c.dstoffset, c.negoff, c.folded, c.offsetUs, c.clockSet);
        ASSERT_EQ(change.has_value(), c.change.has_value());
        if (!change)
            continue;
        EXPECT_EQ(change->dstoffset, c.change->dstoffset);
        EXPECT_EQ(change->negoff, c.change->negoff);
        EXPECT_EQ(change->folded, c.change->folded);
        EXPECT_EQ(change->stepSeconds, c.change->stepSeconds);
    }
}

// −3723 seconds is 1 h 2 min 3 s, and zero is written with a plus sign.
TEST(CorrectionFold, SignedTextReadsAsTheCorrection) {
    EXPECT_EQ(signedCorrectionText(3), "+00:00:03");
    EXPECT_EQ(signedCorrectionText(0), "+00:00:00");
    EXPECT_EQ(signedCorrectionText(-3723), "-01:02:03");
}
