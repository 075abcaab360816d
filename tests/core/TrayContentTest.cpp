/*
 * Tests the tray's tip text and icon choice. trayTip joins four countdown texts into a fixed
 * layout cut to kTrayTipLimit bytes. TrayIconChoice turns the nearest alarm, in seconds, into one
 * of four icons and remembers the last alarm picture in alarmImage. The parameterised suites call
 * update step by step, so the state held between calls is checked too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/TimeBase.h"
#include "core/TrayContent.h"

using namespace dudi;

namespace {

// Takes seconds for building, planet, starbase and E-matter, in that order, and formats each with
// timetext, so values past a day wrap.
TrayCountdowns countdownsOf(int b, int p, int s, int e) {
    return {timetext(b * 1000LL), timetext(p * 1000LL), timetext(s * 1000LL), timetext(e * 1000LL)};
}

} // namespace

TEST(TrayTip, ListsTheFourCountdownsOnePerLine) {
    const std::string tip = trayTip(countdownsOf(1500, 7200, 3 * 3600 + 5, 59));
    EXPECT_EQ(tip, "B:00:25:00\n\rP:02:00:00\n\rS:03:00:05\n\rE:00:00:59\n\rClick restores");
    EXPECT_EQ(tip.size(), 62u);
    EXPECT_LE(tip.size(), kTrayTipLimit);
}

TEST(TrayTip, BreaksLinesWithLineFeedThenCarriageReturn) {
    const std::string tip = trayTip(countdownsOf(1, 2, 3, 4));
    std::vector<std::size_t> breaks;
    for (std::size_t i = tip.find('\n'); i != std::string::npos; i = tip.find('\n', i + 1))
        breaks.push_back(i);
    ASSERT_EQ(breaks.size(), 4u);
    for (std::size_t i : breaks)
        EXPECT_EQ(tip.at(i + 1), '\r') << "at " << i;
    EXPECT_EQ(tip.find('\r'), breaks.front() + 1);
}

// The 100:00:00 row gives 63 bytes, exactly the limit, so nothing is lost. One more digit pushes
// the final s out, and an 80-character field keeps only 61 characters after B:.
TEST(TrayTip, LongerInputIsCutToTheLimit) {
    const std::string rest = "\n\rP:00:00:00\n\rS:00:00:00\n\rE:00:00:00\n\rClick restores";
    struct Case {
        std::string building;
        std::string tip;
    };
    const Case cases[] = {
        {"100:00:00", "B:100:00:00" + rest},
        {"1000:00:00", "B:1000:00:00" + rest.substr(0, rest.size() - 1)},
        {std::string(80, '9'), "B:" + std::string(61, '9')},
    };
    for (const Case& c : cases) {
        const std::string tip = trayTip({c.building, "00:00:00", "00:00:00", "00:00:00"});
        EXPECT_EQ(tip, c.tip) << c.building;
        EXPECT_EQ(tip.size(), kTrayTipLimit) << c.building;
    }
}

// The fixed text up to E: is 38 bytes, so 25 bytes fit under the 63-byte limit. The 25th is a lead
// byte and is dropped, leaving 24 bytes and no Click restores line.
TEST(TrayTip, CutNeverSplitsAMultiByteCharacter) {
    // Thirteen two-byte characters put a lead byte on the last place the field holds.
    std::string accents;
    for (int i = 0; i < 13; ++i)
        accents += "\xC3\xA9";
    const TrayCountdowns texts{"00:00:00", "00:00:00", "00:00:00", accents};
    const std::string tip = trayTip(texts);
    EXPECT_EQ(tip, "B:00:00:00\n\rP:00:00:00\n\rS:00:00:00\n\rE:" + accents.substr(0, 24));
}

TEST(TrayTip, RegistrationTipIsSixteenCharacters) {
    EXPECT_EQ(kRegistrationTip, "Click to restore");
    EXPECT_EQ(kRegistrationTip.size(), 16u);
}

// One row of the band suite: the nearest alarm in seconds and the icon a fresh TrayIconChoice
// should show.
struct BandCase {
    int nearest;
    TrayIcon shown;
};

// Lets GoogleTest name a failing parameter by its seconds instead of printing raw bytes.
void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.nearest << " s";
}

class TrayIconBand : public testing::TestWithParam<BandCase> {};

TEST_P(TrayIconBand, NearestAlarmChoosesThePicture) {
    const BandCase c = GetParam();
    TrayIconChoice choice;
    EXPECT_EQ(choice.update(c.nearest), c.shown);
    if (c.shown == TrayIcon::Application)
        EXPECT_FALSE(choice.alarmImage.has_value());
    else
        EXPECT_EQ(choice.alarmImage, c.shown);
}

// Above 1800 s the application icon shows. 1201 to 1800 s is green, 601 to 1200 s olive, and 600
// down to 0 red.
INSTANTIATE_TEST_SUITE_P(
    Limits, TrayIconBand,
    testing::Values(BandCase{kNoAlarmSeconds, TrayIcon::Application},
                    BandCase{1801, TrayIcon::Application}, BandCase{1800, TrayIcon::Green},
                    BandCase{1500, TrayIcon::Green}, BandCase{1201, TrayIcon::Green},
                    BandCase{1200, TrayIcon::Olive}, BandCase{601, TrayIcon::Olive},
                    BandCase{600, TrayIcon::Red}, BandCase{1, TrayIcon::Red},
                    BandCase{0, TrayIcon::Red}));

// held is the alarmImage expected after the step; nullopt means no picture has been picked yet.
struct KeptStep {
    int nearest;
    TrayIcon shown;
    std::optional<TrayIcon> held;
};

void PrintTo(const KeptStep& s, std::ostream* out) {
    *out << s.nearest << " s";
}

class TrayIconKept : public testing::TestWithParam<std::vector<KeptStep>> {};

TEST_P(TrayIconKept, PictureIsHeldBeyondThirtyMinutes) {
    TrayIconChoice choice;
    for (const KeptStep& step : GetParam()) {
        EXPECT_EQ(choice.update(step.nearest), step.shown) << "at " << step.nearest;
        EXPECT_EQ(choice.alarmImage, step.held) << "at " << step.nearest;
    }
}

// A picked picture stays in alarmImage when the alarm moves past 30 minutes or disappears, while
// the shown icon goes back to the application one. Coming back within 30 minutes picks again, so
// the 1790 s step replaces Red with Green.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TrayIconKept,
    testing::Values(std::vector<KeptStep>{{1500, TrayIcon::Green, TrayIcon::Green},
                                          {1801, TrayIcon::Application, TrayIcon::Green},
                                          {kNoAlarmSeconds, TrayIcon::Application,
                                           TrayIcon::Green}},
                    std::vector<KeptStep>{{700, TrayIcon::Olive, TrayIcon::Olive},
                                          {300, TrayIcon::Red, TrayIcon::Red},
                                          {21599, TrayIcon::Application, TrayIcon::Red},
                                          {1790, TrayIcon::Green, TrayIcon::Green}},
                    std::vector<KeptStep>{{1801, TrayIcon::Application, std::nullopt},
                                          {1200, TrayIcon::Olive, TrayIcon::Olive}}));

// iconToShow only reads the held picture. Before pickAlarmImage it gives the application icon, and
// afterwards the picked green stays even at 300 s.
TEST(TrayIconChoiceSteps, NoPictureYetShowsTheApplicationIcon) {
    TrayIconChoice choice;
    EXPECT_EQ(choice.iconToShow(1500), TrayIcon::Application);
    choice.pickAlarmImage(1500);
    EXPECT_EQ(choice.iconToShow(1500), TrayIcon::Green);
    EXPECT_EQ(choice.iconToShow(300), TrayIcon::Green) << "showing never picks";
}
