#include <gtest/gtest.h>

#include "core/TimeBase.h"

using namespace dudi;

TEST(TimeText, RoundsToNearestSecond) { EXPECT_EQ(timetext(((23 * 60 + 59) * 60 + 59) * 1000LL + 600), "00:00:00"); }
