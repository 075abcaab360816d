/*
 * Drives TickAlerts through a recorded pop-up and log, and PopupCountdown through its steps.
 * showpopup keeps each kind's approach as a state: 0 is rearmed, and 4, 3, 2 and 1 name the last
 * band raised. The bands end at the four limit texts passed on each call, which in the fixture are
 * 30, 20 and 10 minutes and 30 seconds. popuplevel says how many bands, counted from the last, may
 * raise a pop-up. cycleKind adds the kind's caption, the settings' delay and sound, and the check
 * whether the kind is wanted at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Alerts.h"
#include "core/PopupCountdown.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/RecordingPopup.h"

using namespace dudi;

using dudi::fakes::RecordingLog;
using dudi::fakes::RecordingPopup;

namespace {

struct Fixture {
    TClockSettings settings;
    RecordingPopup popup;
    RecordingLog log;
    TickAlerts alerts{settings, popup, log};

    explicit Fixture(int level) { settings.popuplevel = level; }

    // Every call uses fixed limits, position 0,0 and kind index 0, so a case varies only the state
    // passed in and the seconds left.
    std::int32_t call(std::int32_t state, int t) {
        return alerts.showpopup(state, 0, 0, t, "00:30:00", "00:20:00", "00:10:00", "00:00:30",
                                "text", 0);
    }
};

// Counts one approach down second by second, as the bar's cycle does, and records at which
// times left a pop-up came up.
std::vector<int> popupTimesOfApproach(Fixture& f, int from, std::vector<std::int32_t>* states) {
    std::vector<int> shownAt;
    std::int32_t state = 0;
    // Steps one second at a time down to 1. A pop-up shows as a new entry in the recorder, and
    // only changes of state are kept, so each list holds one entry per band raised.
    for (int t = from; t >= 1; --t) {
        const std::size_t before = f.popup.calls.size();
        const std::int32_t next = f.call(state, t);
        if (f.popup.calls.size() != before)
            shownAt.push_back(t);
        if (next != state && states)
            states->push_back(next);
        state = next;
    }
    // The tick has passed: the countdown starts over at the period.
    const std::int32_t after = f.call(state, 6 * 3600);
    // 6 h is above every limit, so this last state is the rearm to 0 that ends each expected state
    // list.
    if (states)
        states->push_back(after);
    return shownAt;
}

struct LevelCase {
    int level;
    std::vector<int> shownAt;
    std::vector<std::int32_t> states;
};

class ApproachByLevel : public testing::TestWithParam<LevelCase> {};

// Counting down from one hour, each band the level includes raises one pop-up at its upper limit
// and none in between. The state steps down through those bands and nothing is logged.
TEST_P(ApproachByLevel, EachIncludedBandRaisesExactlyOnce) {
    const LevelCase& c = GetParam();
    Fixture f(c.level);
    std::vector<std::int32_t> states;
    EXPECT_EQ(popupTimesOfApproach(f, 3600, &states), c.shownAt);
    EXPECT_EQ(states, c.states);
    EXPECT_TRUE(f.log.lines.empty());
}

// Level 4 raises at 1800, 1200, 600 and 30 s. Each lower level drops the earliest band, so level 1
// keeps only the 30-second one.
INSTANTIATE_TEST_SUITE_P(Levels, ApproachByLevel,
                         testing::Values(LevelCase{4, {1800, 1200, 600, 30}, {4, 3, 2, 1, 0}},
                                         LevelCase{3, {1200, 600, 30}, {3, 2, 1, 0}},
                                         LevelCase{2, {600, 30}, {2, 1, 0}},
                                         LevelCase{1, {30}, {1, 0}}));

// cycleKind builds kind 0's text from its caption and the limit, and passes popup_delay as the
// steps and play_sound as withSound. The loop stops at t = 1, so the final state is 1, not the
// rearmed 0.
TEST(ShowPopup, FullApproachShowsTheBuildingTextAtEachBand) {
    Fixture f(4);
    f.settings.popup_delay = 7;
    f.settings.play_sound = true;
    std::int32_t state = 0;
    for (int t = 3600; t >= 1; --t)
        state = f.alerts.cycleKind(0, state, t, LocaleFacts{});
    ASSERT_EQ(f.popup.calls.size(), 4u);
    const char* times[] = {"00:30:00", "00:20:00", "00:10:00", "00:00:30"};
    for (std::size_t i = 0; i < 4; ++i) {
        const RecordingPopup::Call& c = f.popup.calls[i];
        EXPECT_EQ(c.text, std::string("Building Tick in:\n\r") + times[i]);
        EXPECT_EQ(c.left, 0);
        EXPECT_EQ(c.top, 0);
        EXPECT_EQ(c.index, 0);
        EXPECT_EQ(c.steps, 7);
        EXPECT_TRUE(c.withSound);
    }
    EXPECT_EQ(state, 1);
}

struct SingleCall {
    int level;
    std::int32_t stateIn;
    int t;
    bool shown;
    std::int32_t stateOut;
};

class OneCall : public testing::TestWithParam<SingleCall> {};

// One call from a given state: checks the returned state and whether exactly one pop-up came up.
TEST_P(OneCall, BandBoundariesAndRearm) {
    const SingleCall& c = GetParam();
    Fixture f(c.level);
    EXPECT_EQ(f.call(c.stateIn, c.t), c.stateOut);
    EXPECT_EQ(f.popup.calls.size(), c.shown ? 1u : 0u);
}

// In the last two cases a state of 0 inside a band raises only the band the time is in. At 5 s
// with level 4, one pop-up comes and the state goes straight to 1.
INSTANTIATE_TEST_SUITE_P(Boundaries, OneCall,
                         testing::Values(
                             // Each band includes its upper limit.
                             SingleCall{4, 0, 1800, true, 4}, SingleCall{4, 4, 1200, true, 3},
                             SingleCall{4, 3, 600, true, 2}, SingleCall{4, 2, 30, true, 1},
                             // One second above a limit still belongs to the band above.
                             SingleCall{4, 4, 1201, false, 4}, SingleCall{4, 3, 601, false, 3},
                             SingleCall{4, 2, 31, false, 2},
                             // Above the highest limit the state rearms, without a pop-up.
                             SingleCall{4, 1, 1801, false, 0}, SingleCall{1, 3, 1801, false, 0},
                             // A band already raised is not raised again.
                             SingleCall{4, 4, 1800, false, 4}, SingleCall{4, 1, 1, false, 1},
                             // A band the level leaves out is skipped and the state is kept.
                             SingleCall{3, 0, 1800, false, 0}, SingleCall{2, 4, 1200, false, 4},
                             SingleCall{1, 2, 300, false, 2},
                             // Switched on late in an approach: the band it is in comes up at once.
                             SingleCall{2, 0, 300, true, 2}, SingleCall{4, 0, 5, true, 1}));

// From state 0 at 300 s, band 2 comes at once and band 1 at 30 s. From state 2, as if band 2 had
// already come, only band 1 follows.
TEST(ShowPopup, KindSwitchedOnAtFiveMinutes) {
    struct Case {
        std::int32_t stateAtSwitch;
        std::vector<int> shownAt;
    };
    for (const Case& c : {Case{0, {300, 30}}, Case{2, {30}}}) {
        Fixture f(4);
        std::int32_t state = c.stateAtSwitch;
        std::vector<int> shownAt;
        for (int t = 300; t >= 1; --t) {
            const std::size_t before = f.popup.calls.size();
            state = f.call(state, t);
            if (f.popup.calls.size() != before)
                shownAt.push_back(t);
        }
        EXPECT_EQ(shownAt, c.shownAt) << "state at switch " << c.stateAtSwitch;
        EXPECT_EQ(state, 1);
    }
}

TEST(ShowPopup, SkippedSecondsStillRaiseEachBand) {
    // Cycles that come late jump over every band's upper limit.
    Fixture f(4);
    std::int32_t state = 0;
    std::vector<int> shownAt;
    // 1802 is above the first limit and rearms. Each following pair straddles a limit without
    // landing on it, yet the band still comes at the first time at or below it: 1799, 1198, 598
    // and 28.
    for (int t : {1802, 1799, 1797, 1201, 1198, 602, 598, 31, 28, 1}) {
        const std::size_t before = f.popup.calls.size();
        state = f.call(state, t);
        if (f.popup.calls.size() != before)
            shownAt.push_back(t);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{1799, 1198, 598, 28}));
    EXPECT_EQ(state, 1);
}

// Position, even a negative one, text and index are passed as given, and popup_delay becomes the
// steps. play_sound is left at its default, so no sound is asked for.
TEST(ShowPopup, PassesPositionTextAndIndexThrough) {
    Fixture f(4);
    f.settings.popup_delay = 19;
    EXPECT_EQ(f.alerts.showpopup(0, 12, -34, 1500, "00:30:00", "00:20:00", "00:10:00", "00:00:30",
                                 "Starbase Tick in:\n\r00:25:00", 2),
              4);
    ASSERT_EQ(f.popup.calls.size(), 1u);
    const RecordingPopup::Call& c = f.popup.calls[0];
    EXPECT_EQ(c.left, 12);
    EXPECT_EQ(c.top, -34);
    EXPECT_EQ(c.text, "Starbase Tick in:\n\r00:25:00");
    EXPECT_EQ(c.index, 2);
    EXPECT_EQ(c.steps, 19);
    EXPECT_FALSE(c.withSound);
}

// The limits are parsed again on each call. 2400 s lies within a 45-minute first limit, so band 4
// comes (state 4). The next call with a 30-minute limit finds 2400 above it and rearms to 0
// without a second pop-up.
TEST(ShowPopup, LimitsAreReadOnEveryCall) {
    // Other limits move the bands: with a 45-minute first limit, 2400 s is in band 4.
    Fixture f(4);
    EXPECT_EQ(
        f.alerts.showpopup(0, 0, 0, 2400, "00:45:00", "00:20:00", "00:10:00", "00:00:30", "x", 0),
        4);
    EXPECT_EQ(
        f.alerts.showpopup(4, 0, 0, 2400, "00:30:00", "00:20:00", "00:10:00", "00:00:30", "x", 0),
        0);
    EXPECT_EQ(f.popup.calls.size(), 1u);
}

// A limit text that does not parse ends the call. It is logged once under form1.showpopup as a
// ConvertError naming the text, and the state reached so far is returned, with any pop-up already
// shown kept.
TEST(ShowPopup, BadLimitIsLoggedAndTheStateSoFarReturned) {
    struct Case {
        const char *limit4, *limit1;
        int t;
        std::int32_t stateOut;
        std::size_t shown;
        const char* badText;
    };
    for (const Case& c : {
             // The band 4 step reads limit4 first: nothing is raised.
             Case{"25:00:00", "00:00:30", 1800, 0, 0, "25:00:00"},
             // Band 4 is raised before the band 2 step meets the bad limit1; it stays raised.
             Case{"00:30:00", "half a minute", 1800, 4, 1, "half a minute"},
         }) {
        Fixture f(4);
        const std::int32_t out =
            f.alerts.showpopup(0, 0, 0, c.t, c.limit4, "00:20:00", "00:10:00", c.limit1, "x", 0);
        EXPECT_EQ(out, c.stateOut);
        EXPECT_EQ(f.popup.calls.size(), c.shown);
        ASSERT_EQ(f.log.lines.size(), 1u);
        const std::string& line = f.log.lines[0];
        // rfind at position 0 checks that the line starts with the prefix.
        EXPECT_EQ(line.rfind("form1.showpopup : ERROR: ConvertError | ", 0), 0u) << line;
        EXPECT_NE(line.find(c.badText), std::string::npos) << line;
    }
}

// The PopupShower here always throws. Its PlatformError is logged and the state stays 0, so the
// band still counts as not raised for the next call.
TEST(ShowPopup, FailingShowKeepsTheStateAndIsLogged) {
    class BrokenPopup final : public PopupShower {
    public:
        void popup_show(int, int, const std::string&, int, int, bool) override {
            throw PlatformError("no window");
        }
    } broken;
    TClockSettings settings;
    settings.popuplevel = 4;
    RecordingLog log;
    TickAlerts alerts(settings, broken, log);
    EXPECT_EQ(
        alerts.showpopup(0, 0, 0, 1800, "00:30:00", "00:20:00", "00:10:00", "00:00:30", "x", 0), 0);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"form1.showpopup : ERROR: PlatformError | no window"});
}

// Level 0 and a negative popups_what want no kind. Otherwise the cases fit one four-bit group per
// kind, kind 0 lowest: 0x0F0F wants kinds 0 and 2, 0xF000 only kind 3, and 0x1111 every kind.
TEST(AlertCall, WantedByLevelAndKindGroup) {
    struct Case {
        int level;
        std::int32_t popupsWhat;
        std::array<bool, 4> wanted;
    };
    for (const Case& c : {
             Case{4, 0xFFFF, {true, true, true, true}},
             Case{1, 0x0F0F, {true, false, true, false}},
             Case{2, 0x1111, {true, true, true, true}},
             Case{3, 0xF000, {false, false, false, true}},
             Case{4, -1, {false, false, false, false}},
             Case{0, 0xFFFF, {false, false, false, false}},
         }) {
        TClockSettings s;
        s.popuplevel = c.level;
        s.popups_what = c.popupsWhat;
        for (int k = 0; k < kAlertKinds; ++k)
            EXPECT_EQ(alertCallWanted(s, k), c.wanted[static_cast<std::size_t>(k)])
                << "level " << c.level << " popups_what " << c.popupsWhat << " kind " << k;
    }
}

// An unwanted kind returns its state unchanged and shows nothing, whether the time would raise a
// band (30 s) or rearm (5000 s). Once wanted again, state 3 at 30 s raises band 1 from where the
// approach stood.
TEST(AlertCall, UnwantedKindKeepsItsStateWhateverTheTime) {
    Fixture f(4);
    f.settings.popups_what = 0x0F0F; // planet off
    EXPECT_EQ(f.alerts.cycleKind(1, 2, 30, LocaleFacts{}), 2);
    EXPECT_EQ(f.alerts.cycleKind(1, 2, 5000, LocaleFacts{}), 2);
    f.settings.popuplevel = 0;
    EXPECT_EQ(f.alerts.cycleKind(0, 3, 30, LocaleFacts{}), 3);
    EXPECT_TRUE(f.popup.calls.empty());
    // Switched back on, the kind takes up its approach where it is.
    f.settings.popuplevel = 4;
    EXPECT_EQ(f.alerts.cycleKind(0, 3, 30, LocaleFacts{}), 1);
    ASSERT_EQ(f.popup.calls.size(), 1u);
    EXPECT_EQ(f.popup.calls[0].index, 0);
}

// At 600 s from state 0 every kind raises band 2, and each pop-up carries its kind as index
// together with that kind's caption.
TEST(AlertCall, EachKindShowsItsOwnCaptionAndPicture) {
    Fixture f(4);
    const char* captions[] = {
        "Building Tick in:", "Planet Tick in:", "Starbase Tick in:", "Exotic Matter Tick in:"};
    for (int k = 0; k < kAlertKinds; ++k)
        EXPECT_EQ(f.alerts.cycleKind(k, 0, 600, LocaleFacts{}), 2);
    ASSERT_EQ(f.popup.calls.size(), 4u);
    for (int k = 0; k < kAlertKinds; ++k) {
        EXPECT_EQ(f.popup.calls[static_cast<std::size_t>(k)].index, k);
        EXPECT_EQ(f.popup.calls[static_cast<std::size_t>(k)].text,
                  std::string(captions[k]) + "\n\r00:10:00");
    }
}

// alertText writes the seconds left as a clock time in the locale's long time format. So 1800 s
// reads 12:30:00 AM in a 12-hour format, and an H format drops the leading zero.
TEST(AlertText, FollowsTheLongTimeFormat) {
    LocaleFacts twelveHour;
    twelveHour.longTimeFormat = "h:mm:ss AP";
    LocaleFacts german;
    german.longTimeFormat = "H:mm:ss";
    EXPECT_EQ(alertText(LocaleFacts{}, 0, 1800), "Building Tick in:\n\r00:30:00");
    EXPECT_EQ(alertText(twelveHour, 1, 1800), "Planet Tick in:\n\r12:30:00 AM");
    EXPECT_EQ(alertText(german, 3, 30), "Exotic Matter Tick in:\n\r0:00:30");
}

struct CountdownCase {
    std::int32_t steps;
    int displaySteps;
    std::vector<int> soundSteps;
};

class CountdownSchedule : public testing::TestWithParam<CountdownCase> {};

// Runs the count to its end and returns the steps (1-based) in which the sound starts.
std::vector<int> runCount(PopupCountdown& c, int& stepsRun) {
    std::vector<int> sounds;
    stepsRun = 0;
    for (bool finished = false; !finished && stepsRun < 1000;) {
        const PopupCountdown::Step s = c.tick();
        ++stepsRun;
        if (s.playSound)
            sounds.push_back(stepsRun);
        finished = s.finished;
    }
    return sounds;
}

// Each delay runs both with and without sound. The number of steps must be the same either way,
// and without sound no step starts one.
TEST_P(CountdownSchedule, DisplayTimeAndSoundStarts) {
    const CountdownCase& c = GetParam();
    for (bool withSound : {true, false}) {
        PopupCountdown count;
        count.start(c.steps, withSound);
        int stepsRun = 0;
        const std::vector<int> sounds = runCount(count, stepsRun);
        EXPECT_EQ(stepsRun, c.displaySteps);
        EXPECT_EQ(sounds, withSound ? c.soundSteps : std::vector<int>{});
    }
}

// A count shows max(steps, 1) steps, so 0, negative values and INT_MIN all give one step. The
// sound starts at step 1 and again every fourth step while steps remain: 19 steps give 1, 5, 9, 13
// and 17.
INSTANTIATE_TEST_SUITE_P(Delays, CountdownSchedule,
                         testing::Values(CountdownCase{0, 1, {1}}, CountdownCase{1, 1, {1}},
                                         CountdownCase{5, 5, {1, 5}},
                                         CountdownCase{19, 19, {1, 5, 9, 13, 17}},
                                         CountdownCase{-7, 1, {1}},
                                         CountdownCase{INT_MIN, 1, {1}}));

// start during a running count replaces it. The three steps already run of the 19-step count are
// forgotten, and the 5-step schedule runs whole, with sound at steps 1 and 5.
TEST(PopupCountdown, RestartBeginsTheScheduleAgain) {
    PopupCountdown count;
    count.start(19, true);
    for (int i = 0; i < 3; ++i)
        count.tick();
    count.start(5, true);
    EXPECT_EQ(count.stepsLeft(), 5);
    EXPECT_EQ(count.stepsTotal(), 5);
    int stepsRun = 0;
    EXPECT_EQ(runCount(count, stepsRun), (std::vector<int>{1, 5}));
    EXPECT_EQ(stepsRun, 5);
}

} // namespace
