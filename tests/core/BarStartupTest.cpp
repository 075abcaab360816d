/*
 * Tests BarStartup's three sequences against fakes. formCreate resets the settings, logs system
 * facts, loads the stored settings, then places and arranges the bar. formShow places the bar
 * again on the first show only, and formClose writes every setting and commits. FakeBar records
 * the bar calls in order, and MemorySession and FaultySession work over one RegistryModel that a
 * test can preload or inspect. DebugLog collects lines stamped [T], so a test can pick them out by
 * location. Further tests cover the log-text helpers, the calendar, version parsing and the rules
 * a settings schema table must keep.
 */
#include "core/BarStartup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/BarLayout.h"
#include "core/MemoryStore.h"
#include "core/RegistryModel.h"
#include "core/SettingsSchema.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MemorySession.h"

namespace dudi {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The bar's caption before the start; formCreate appends the version to it, so it ends in a blank.
constexpr const char* kDesignedCaption = "Korvan Clock ";
// Where the bar stands until a stored position is applied.
constexpr int kDesignedLeft = 208;
constexpr int kDesignedTop = 117;

// Full key path of a settings group. Tests also pass groups in other letter cases to check that
// the load matches keys without regard to case.
std::string key(std::string_view group) {
    return std::string(kSettingsRoot) + std::string(group);
}

// The bar as the sequences see it, keeping a trace of the calls in order.
class FakeBar final : public BarWindowPort {
public:
    // Keeps a reference rather than a copy, so arrange_bar sees display_clks as the load left it.
    explicit FakeBar(const TClockSettings& settings) : m_settings(settings) {}

    int left() const override { return x; }
    int top() const override { return y; }
    void placeAt(int l, int t) override {
        x = l;
        y = t;
        trace.push_back("placeAt " + std::to_string(l) + "," + std::to_string(t));
    }
    bool inBarMode() const override { return barMode; }
    // A click while the on-top flag is set makes this bar topmost instead of switching mode. The
    // state switch at start therefore works only once the leftover flag has been cleared.
    void akttimeClick() override {
        trace.emplace_back("akttimeClick");
        if (onTopFlag)
            topmost = true;
        else
            barMode = !barMode;
    }
    // Sets the flag from layoutBar over the current display_clks; bit 8192 in the stored value is
    // what sets it in the on-top case.
    void arrange_bar() override {
        trace.emplace_back("arrange_bar");
        onTopFlag = layoutBar(m_settings.display_clks).onTop;
    }
    void clearOnTopFlag() override {
        trace.emplace_back("clearOnTopFlag");
        onTopFlag = false;
    }
    void makeTopmost() override {
        trace.emplace_back("makeTopmost");
        topmost = true;
    }
    std::string caption() const override { return text; }
    void setCaption(const std::string& c) override { text = c; }
    void clearAlertStates() override { trace.emplace_back("clearAlertStates"); }

    int x = kDesignedLeft;
    int y = kDesignedTop;
    bool barMode = false;
    bool onTopFlag = true; // left over, so the start must clear it
    bool topmost = false;
    std::string text = kDesignedCaption;
    std::vector<std::string> trace;

private:
    const TClockSettings& m_settings;
};

// A save session over a model that can be told to fail at its n-th write or at commit.
class FaultySession final : public StoreSession {
public:
    // committed is a reference, so the test can read it after the session returned by the opener
    // is gone. failAtWrite 0 never matches, because the count is at least 1 when compared.
    FaultySession(RegistryModel& model, int failAtWrite, bool failCommit, bool& committed)
        : m_inner(model), m_failAtWrite(failAtWrite), m_failCommit(failCommit),
          m_committed(committed) {}

    bool keyExists(std::string_view k) override { return m_inner.keyExists(k); }
    bool openKey(std::string_view k, bool c) override { return m_inner.openKey(k, c); }
    bool valueExists(std::string_view n) override { return m_inner.valueExists(n); }
    std::int32_t readInteger(std::string_view n) override { return m_inner.readInteger(n); }
    std::string readString(std::string_view n) override { return m_inner.readString(n); }
    // Integer and text writes both count toward failAtWrite before they reach the model.
    void writeInteger(std::string_view n, std::int32_t v) override {
        countWrite();
        m_inner.writeInteger(n, v);
    }
    void writeString(std::string_view n, std::string_view v) override {
        countWrite();
        m_inner.writeString(n, v);
    }
    void closeKey() override { m_inner.closeKey(); }
    void commit() override {
        if (m_failCommit)
            throw StoreError("rename failed");
        m_committed = true;
    }

private:
    void countWrite() {
        // The n-th write throws before it is stored, so writes 1 to n-1 are in the model and none
        // after it. The failed-save test checks this write by write.
        if (++m_writes == m_failAtWrite)
            throw StoreError("disk full");
    }

    // Reads and writes go straight to the shared model. commit changes nothing in it and only
    // reports success or failure.
    MemoryStore m_inner;
    int m_writes = 0;
    int m_failAtWrite;
    bool m_failCommit;
    bool& m_committed;
};

struct Harness {
    // A schema can be passed so a test can add rows; the stock table is the default.
    explicit Harness(SettingsSchema rows = kSettingsSchema) : schema(rows) {
        // The facts the start-up log lines below were written for.
        facts.bias = -60;
        // A bias of -60 minutes yields the GMT-offset: 01:00:00 line, and version 6.1 build 0 the
        // Winver and Build lines.
        facts.os = {6, 1, 0, "Debian GNU/Linux 12 (bookworm)"};
    }

    RegistryModel model;
    TClockSettings settings;
    FakeBar bar{settings};
    // Each line is stamped T, giving the "[T]: " prefix that linesAt strips. Whether a line is
    // kept follows settings.debg_mode at the time it is written.
    DebugLog log{[] { return std::string("T"); }, [this] { return settings.debg_mode; }};
    SettingsSchema schema;
    // Declared after bar, settings, log and schema, so all four exist when it is built from
    // references to them.
    BarStartup startup{bar, settings, log, schema};
    fakes::FakeSystemFacts facts;
    LocaleFacts locale;
    fakes::StoreScript script;
    int storesOpened = 0;

    // Each open is counted, so a test can tell whether formShow read the store again.
    StoreOpener opener() {
        return [this](Logger&, std::string_view) {
            ++storesOpened;
            return std::make_unique<fakes::MemorySession>(model, script);
        };
    }
    void create() { startup.formCreate(opener(), facts, locale); }
    void show() { startup.formShow(opener()); }
    // Saves through a FaultySession on the same model. committed is reset first, so a true left
    // from an earlier close cannot pass.
    SaveOutcome close(int failAtWrite = 0, bool failCommit = false) {
        committed = false;
        return startup.formClose([&](Logger&, std::string_view) {
            return std::make_unique<FaultySession>(model, failAtWrite, failCommit, committed);
        });
    }
    // The messages logged under one location, with the stamp and location prefix removed.
    std::vector<std::string> linesAt(std::string_view location) const {
        const std::string prefix = "[T]: " + std::string(location) + " : ";
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.starts_with(prefix))
                found.push_back(line.substr(prefix.size()));
        return found;
    }
    // Only the messages starting with ERROR, kept whole for exact comparison.
    std::vector<std::string> errorsAt(std::string_view location) const {
        std::vector<std::string> found;
        for (const std::string& message : linesAt(location))
            if (message.starts_with("ERROR"))
                found.push_back(message);
        return found;
    }
    bool committed = false;
};

// The debug line written before the creation is gone afterwards, so the creation starts a fresh
// log. With nothing stored the bar is not placed, its trace is only clear flag, arrange and clear
// alerts, and the load leaves the model without a single key.
TEST(BarStartupCreate, FirstStartLogsAllLinesWithDefaults) {
    Harness h;
    h.log.debuglog("form1.timer1timer E01", "left over from an earlier run");
    h.create();

    EXPECT_THAT(
        h.log.lines(),
        ElementsAre(
            "[T]: form1.create : Create Started", "[T]: System.info: : GMT-offset: 01:00:00",
            "[T]: System.info: : Winver: 6.1", "[T]: System.info: : Build: 0",
            "[T]: System.info: : CSD:version: Debian GNU/Linux 12 (bookworm)",
            "[T]: System.info: : Current Date: 2026-12-12", "[T]: System.info: : Korvan Clock ",
            "[T]: form1.create : Defaults set", "[T]: form1.create : Registry Done",
            "[T]: Settings.info: : TNA_icon: 0", "[T]: Settings.info: : c_green: 00008000",
            "[T]: Settings.info: : c_yellow: 00008080", "[T]: Settings.info: : c_red: 000000FF",
            "[T]: Settings.info: : c_black: FF000008", "[T]: Settings.info: : c_bg: FF00000F",
            "[T]: Settings.info: : p_delay: 5", "[T]: Settings.info: : popup_what: 0000FFFF",
            "[T]: Settings.info: : negoff: 0", "[T]: Settings.info: : display_clocks: 0000003F",
            "[T]: Settings.info: : top: 117", "[T]: Settings.info: : left: 208",
            "[T]: Settings.info: : dstoffset: 00:00:00", "[T]: Settings.info: : Popup_alpha_en: 0",
            "[T]: Settings.info: : popup_alpha_val: 255", "[T]: Settings.info: : clock_alpha_en: 0",
            "[T]: Settings.info: : clock_alpha_val: 255", "[T]: Settings.info: : play_sound: 0",
            "[T]: Settings.info: : popup_display: 0", "[T]: Settings.info: : folded_offset: 0",
            "[T]: form1.create : Create End"));
    EXPECT_EQ(h.bar.text, std::string(kDesignedCaption) + "1.5.8");
    EXPECT_THAT(h.bar.trace, ElementsAre("clearOnTopFlag", "arrange_bar", "clearAlertStates"));
    EXPECT_FALSE(h.bar.barMode);
    EXPECT_FALSE(h.bar.topmost);
    EXPECT_TRUE(h.startup.firstShowPending());
    EXPECT_TRUE(h.model.empty()) << "the load must never create a key";
}

// Every setting except negoff returns to its default before the load, so record values do not
// survive an empty store. debg_mode's default is on.
TEST(BarStartupCreate, StartsFromDefaultsWhateverTheRecordHeld) {
    Harness h;
    h.settings.display_clks = 1;
    h.settings.green = 0x123456;
    h.settings.debg_mode = false;
    h.settings.negoff = true; // carried over, as the record's creation is the only writer of it
    h.create();

    TClockSettings expected;
    expected.negoff = true;
    EXPECT_EQ(h.settings.display_clks, expected.display_clks);
    EXPECT_EQ(h.settings.green, expected.green);
    EXPECT_TRUE(h.settings.debg_mode);
    EXPECT_THAT(h.linesAt("form1.create"),
                ElementsAre("Create Started", "Defaults set", "Registry Done", "Create End"));
}

// One stored model and what the load must make of it.
struct LoadCase {
    const char* name;
    std::function<void(RegistryModel&)> store;
    std::function<void(const Harness&)> check;
};

// Gives gtest the case name to print instead of the bytes of its functions.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class BarStartupLoad : public ::testing::TestWithParam<LoadCase> {};

// Preloads the model, runs the creation, then checks what the case expects.
TEST_P(BarStartupLoad, AppliesTheStoreRules) {
    Harness h;
    GetParam().store(h.model);
    h.create();
    GetParam().check(h);
}

const TClockSettings kDefaults;

INSTANTIATE_TEST_SUITE_P(
    Cases, BarStartupLoad,
    ::testing::Values(
        LoadCase{"DebugStoredOffStopsTheLogAfterTheRegistry",
                 [](RegistryModel& m) {
                     // debg_mode off is read during the load. The log therefore holds eight lines:
                     // Create Started, six system lines and Defaults set, with neither Registry
                     // Done nor the settings dump. The stored TNA_icon is still applied.
                     m.setInteger(key("debug"), "debg_mode", 0);
                     m.setInteger(key("TNA_icon"), "TNA_icon", 1);
                 },
                 [](const Harness& h) {
                     EXPECT_FALSE(h.settings.debg_mode);
                     EXPECT_TRUE(h.settings.TNA_icon);
                     EXPECT_EQ(h.log.lines().size(), 8u);
                     EXPECT_EQ(h.log.lines().back(), "[T]: form1.create : Defaults set");
                     EXPECT_THAT(h.bar.trace, testing::Contains("clearAlertStates"));
                 }},
        LoadCase{"NegativeLeftBecomesZeroAndLargeTopStays",
                 [](RegistryModel& m) {
                     // A negative left is placed as 0, while a top far beyond any screen is kept.
                     // The bar is placed once, with both values.
                     m.setInteger(key("left"), "left", -20);
                     m.setInteger(key("top"), "top", 5000);
                 },
                 [](const Harness& h) {
                     EXPECT_THAT(h.bar.trace, testing::Contains("placeAt 0,5000").Times(1));
                     EXPECT_THAT(h.linesAt("Settings.info:"),
                                 testing::IsSupersetOf({"top: 5000", "left: 0"}));
                 }},
        LoadCase{"OnlyTopStoredKeepsTheDesignedLeft",
                 [](RegistryModel& m) { m.setInteger(key("top"), "top", -3); },
                 [](const Harness& h) {
                     EXPECT_THAT(
                         h.bar.trace,
                         testing::Contains("placeAt " + std::to_string(kDesignedLeft) + ",0"));
                 }},
        LoadCase{"FlagsAreTrueOnlyForExactlyOne",
                 [](RegistryModel& m) {
                     // Only a stored 1 makes a flag true; 2 and -1 both read as false. The dump
                     // writes true as -1 and false as 0.
                     m.setInteger(key("negoff"), "negoff", 2);
                     m.setInteger(key("TNA_icon"), "TNA_icon", -1);
                     m.setInteger(key("sound"), "play_sound", 1);
                     m.setInteger(key("alpha"), "Popup_alpha_en", 1);
                     m.setInteger(key("alpha"), "clock_alpha_en", 0);
                 },
                 [](const Harness& h) {
                     EXPECT_FALSE(h.settings.negoff);
                     EXPECT_FALSE(h.settings.TNA_icon);
                     EXPECT_TRUE(h.settings.play_sound);
                     EXPECT_TRUE(h.settings.Popup_alpha_en);
                     EXPECT_FALSE(h.settings.clock_alpha_en);
                     EXPECT_THAT(h.linesAt("Settings.info:"),
                                 testing::IsSupersetOf({"negoff: 0", "play_sound: -1",
                                                        "Popup_alpha_en: -1", "TNA_icon: 0"}));
                 }},
        LoadCase{"StateTwoLeavesWindowMode",
                 [](RegistryModel& m) { m.setInteger(key("state"), "state", 2); },
                 [](const Harness& h) {
                     // Only state 1 switches to bar mode. With 2 the bar stays in window mode and
                     // the click is never made.
                     EXPECT_FALSE(h.bar.barMode);
                     EXPECT_THAT(h.bar.trace, testing::Not(testing::Contains("akttimeClick")));
                 }},
        LoadCase{"StateOneSwitchesToBarModeAfterPlacing",
                 [](RegistryModel& m) {
                     m.setInteger(key("left"), "left", 40);
                     m.setInteger(key("state"), "state", 1);
                 },
                 [](const Harness& h) {
                     // The mode switch comes after the placing and before the arrangement, and the
                     // alert states are cleared last.
                     EXPECT_TRUE(h.bar.barMode);
                     EXPECT_THAT(h.bar.trace,
                                 ElementsAre("clearOnTopFlag",
                                             "placeAt 40," + std::to_string(kDesignedTop),
                                             "akttimeClick", "arrange_bar", "clearAlertStates"));
                 }},
        LoadCase{"OnTopBitMakesTheBarTopmostAndStillAllowsTheModeSwitch",
                 [](RegistryModel& m) {
                     // 63 | 8192 sets the on-top bit. Because the flag was cleared first, the
                     // click still switches mode; arrange_bar then sets the flag again and the
                     // start makes the bar topmost, still clearing alert states last.
                     m.setInteger(key("display_clks"), "display_clks", 63 | 8192);
                     m.setInteger(key("state"), "state", 1);
                 },
                 [](const Harness& h) {
                     EXPECT_TRUE(h.bar.barMode);
                     EXPECT_TRUE(h.bar.topmost);
                     EXPECT_EQ(h.bar.trace.back(), "clearAlertStates");
                     EXPECT_THAT(h.bar.trace, testing::Contains("makeTopmost"));
                 }},
        LoadCase{"ColorsHoldingOnlyGreenEndsTheBlock",
                 [](RegistryModel& m) {
                     // Only green is stored under colors, so reading yellow raises and the rest of
                     // the load is dropped. Values read after it keep their defaults, while
                     // display_clks and green, read before, stay. The one error line sits between
                     // Defaults set and Registry Done, and debug is still on, so it is logged.
                     m.setInteger(key("display_clks"), "display_clks", 1);
                     m.setInteger(key("colors"), "green", 0x00112233);
                     m.setInteger(key("alpha"), "clock_alpha_val", 7);
                     m.setInteger(key("TNA_icon"), "TNA_icon", 1);
                     m.setInteger(key("sound"), "play_sound", 1);
                     m.setInteger(key("debug"), "debg_mode", 0);
                 },
                 [](const Harness& h) {
                     const TClockSettings& s = h.settings;
                     EXPECT_EQ(s.display_clks, 1);
                     EXPECT_EQ(s.green, 0x00112233u);
                     EXPECT_EQ(s.yellow, kDefaults.yellow);
                     EXPECT_EQ(s.red, kDefaults.red);
                     EXPECT_EQ(s.bg, kDefaults.bg);
                     EXPECT_EQ(s.black, kDefaults.black);
                     EXPECT_EQ(s.clock_alpha_val, kDefaults.clock_alpha_val);
                     EXPECT_EQ(s.TNA_icon, kDefaults.TNA_icon);
                     EXPECT_EQ(s.play_sound, kDefaults.play_sound);
                     EXPECT_TRUE(s.debg_mode);
                     const auto errors = h.errorsAt("form1.create");
                     ASSERT_EQ(errors.size(), 1u);
                     EXPECT_THAT(errors[0], StartsWith("ERROR: in registry block: StoreError | "));
                     EXPECT_THAT(errors[0], HasSubstr("yellow"));
                     EXPECT_THAT(h.linesAt("form1.create"),
                                 ElementsAre("Create Started", "Defaults set", errors[0],
                                             "Registry Done", "Create End"));
                 }},
        LoadCase{"PopuplevelAloneKeepsDelayAndKindsWithoutError",
                 [](RegistryModel& m) { m.setInteger(key("popuplevel"), "popuplevel", 3); },
                 [](const Harness& h) {
                     EXPECT_EQ(h.settings.popuplevel, 3);
                     EXPECT_EQ(h.settings.popup_delay, kDefaults.popup_delay);
                     EXPECT_EQ(h.settings.popups_what, kDefaults.popups_what);
                     EXPECT_THAT(h.errorsAt("form1.create"), IsEmpty());
                 }},
        LoadCase{"DstoffsetKeyWithoutValueReadsEmpty",
                 [](RegistryModel& m) {
                     // A key that holds no dstoffset value gives the empty text, and negoff, read
                     // after it, still applies.
                     m.addKey(key("dstoffset"));
                     m.setInteger(key("negoff"), "negoff", 1);
                 },
                 [](const Harness& h) {
                     EXPECT_EQ(h.settings.dstoffset, "");
                     EXPECT_TRUE(h.settings.negoff);
                     EXPECT_THAT(h.errorsAt("form1.create"), IsEmpty());
                     EXPECT_THAT(h.linesAt("Settings.info:"), testing::Contains("dstoffset: "));
                 }},
        LoadCase{"OutOfRangeValuesAreTakenAsStored",
                 [](RegistryModel& m) {
                     // The load takes stored numbers as they are, without range checks. The dump
                     // shows popups_what -5 as its 32-bit pattern FFFFFFFB.
                     m.setInteger(key("popuplevel"), "popuplevel", 9);
                     m.setInteger(key("popuplevel"), "popup_delay", 40);
                     m.setInteger(key("popuplevel"), "popups_what", -5);
                     m.setInteger(key("alpha"), "Popup_alpha_val", 300);
                     m.setInteger(key("alpha"), "clock_alpha_val", -1);
                     m.setInteger(key("display_clks"), "display_clks", -2);
                 },
                 [](const Harness& h) {
                     EXPECT_EQ(h.settings.popuplevel, 9);
                     EXPECT_EQ(h.settings.popup_delay, 40);
                     EXPECT_EQ(h.settings.popups_what, -5);
                     EXPECT_EQ(h.settings.popup_alpha_val, 300);
                     EXPECT_EQ(h.settings.clock_alpha_val, -1);
                     EXPECT_EQ(h.settings.display_clks, -2);
                     EXPECT_THAT(
                         h.linesAt("Settings.info:"),
                         testing::IsSupersetOf({"p_delay: 40", "popup_what: FFFFFFFB",
                                                "display_clocks: FFFFFFFE", "popup_alpha_val: 300",
                                                "clock_alpha_val: -1"}));
                 }},
        LoadCase{"DstoffsetOfAnotherTypeKeepsEveryDefault",
                 [](RegistryModel& m) {
                     // dstoffset stored as an integer raises when read as text and ends the load
                     // there. left and negoff keep their defaults, so both are read after it.
                     m.setInteger(key("dstoffset"), "dstoffset", 1);
                     m.setInteger(key("left"), "left", 10);
                     m.setInteger(key("negoff"), "negoff", 1);
                 },
                 [](const Harness& h) {
                     EXPECT_EQ(h.settings.dstoffset, kDefaults.dstoffset);
                     EXPECT_FALSE(h.settings.negoff);
                     EXPECT_EQ(h.bar.x, kDesignedLeft);
                     EXPECT_EQ(h.errorsAt("form1.create").size(), 1u);
                 }},
        LoadCase{"TopOfAnotherTypeStillPlacesTheStoredLeft",
                 [](RegistryModel& m) {
                     // A top of another type raises, yet the bar is still placed at the stored
                     // left with the designed top. state is not applied, so the bar stays in
                     // window mode.
                     m.setInteger(key("left"), "left", 300);
                     m.setOther(key("top"), "top", "hex:01,02");
                     m.setInteger(key("state"), "state", 1);
                 },
                 [](const Harness& h) {
                     EXPECT_EQ(h.bar.x, 300);
                     EXPECT_EQ(h.bar.y, kDesignedTop);
                     EXPECT_FALSE(h.bar.barMode);
                     EXPECT_THAT(h.errorsAt("form1.create"),
                                 ElementsAre(StartsWith("ERROR: in registry block: StoreError")));
                 }},
        LoadCase{"WindowPositionsAreReadWhereStored",
                 [](RegistryModel& m) {
                     // Window positions are texts under the windows group. The key is found
                     // whatever its case, and a position not stored reads as empty.
                     m.setText(key("windows"), "apcalc", "700,40");
                     m.setText(key("Windows"), "Options", "-1280,5");
                 },
                 [](const Harness& h) {
                     EXPECT_EQ(h.settings.apcalc_pos, "700,40");
                     EXPECT_EQ(h.settings.options_pos, "-1280,5");
                     EXPECT_EQ(h.settings.clocksync_pos, "");
                     EXPECT_THAT(h.errorsAt("form1.create"), IsEmpty());
                 }},
        LoadCase{"WindowPositionOfAnotherTypeIsAnErrorAfterEverythingElse",
                 [](RegistryModel& m) {
                     // Window positions are read after the other settings, so play_sound is
                     // already applied when the wrongly typed options value raises.
                     m.setInteger(key("debug"), "debg_mode", 1);
                     m.setInteger(key("sound"), "play_sound", 1);
                     m.setInteger(key("windows"), "options", 5);
                 },
                 [](const Harness& h) {
                     EXPECT_TRUE(h.settings.play_sound);
                     EXPECT_EQ(h.settings.options_pos, "");
                     EXPECT_THAT(h.errorsAt("form1.create"),
                                 ElementsAre(StartsWith("ERROR: in registry block: StoreError")));
                 }},
        LoadCase{"ValueNamesMatchWithoutCase",
                 [](RegistryModel& m) {
                     // Key and value names that differ in case from the schema are still matched.
                     // black, not stored, keeps its default.
                     m.setInteger(key("ALPHA"), "Popup_alpha_val", 100);
                     m.setInteger(key("Colors"), "GREEN", 1);
                     m.setInteger(key("Colors"), "Yellow", 2);
                     m.setInteger(key("Colors"), "red", 3);
                     m.setInteger(key("Colors"), "BG", 4);
                 },
                 [](const Harness& h) {
                     EXPECT_EQ(h.settings.popup_alpha_val, 100);
                     EXPECT_EQ(h.settings.green, 1u);
                     EXPECT_EQ(h.settings.yellow, 2u);
                     EXPECT_EQ(h.settings.red, 3u);
                     EXPECT_EQ(h.settings.bg, 4u);
                     EXPECT_EQ(h.settings.black, kDefaults.black);
                 }}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// When the version query fails, only the GMT line is logged and the error goes under form1.create.
// The caption is still set and creation still ends.
TEST(BarStartupCreate, FailingSystemFactsAreLoggedAndCreationGoesOn) {
    Harness h;
    h.facts.versionFails = true;
    h.create();

    const auto system = h.linesAt("System.info:");
    EXPECT_THAT(system, ElementsAre("GMT-offset: 01:00:00"));
    EXPECT_THAT(h.errorsAt("form1.create"),
                ElementsAre("ERROR: getting Systeminfo: PlatformError | no version"));
    EXPECT_EQ(h.bar.text, std::string(kDesignedCaption) + "1.5.8");
    EXPECT_EQ(h.linesAt("form1.create").back(), "Create End");
}

// A failing zone query logs its error under form1.timezonedelta and counts as bias 0, written
// -00:00:00. All six system lines are still logged.
TEST(BarStartupCreate, FailingZoneQueryCountsAsGmt) {
    Harness h;
    h.facts.zoneFails = true;
    h.create();

    EXPECT_THAT(h.errorsAt("form1.timezonedelta"), ElementsAre("ERROR: PlatformError | no zone"));
    EXPECT_EQ(h.linesAt("System.info:").size(), 6u);
    EXPECT_EQ(h.linesAt("System.info:").front(), "GMT-offset: -00:00:00");
}

// When the store cannot even be opened, the error is logged and the dump still writes all 20
// defaults.
TEST(BarStartupCreate, StoreThatCannotBeOpenedKeepsTheDefaults) {
    Harness h;
    h.startup.formCreate(
        [](Logger&, std::string_view) -> std::shared_ptr<StoreSession> {
            throw StoreError("locked");
        },
        h.facts, h.locale);

    EXPECT_THAT(h.errorsAt("form1.create"),
                ElementsAre("ERROR: in registry block: StoreError | locked"));
    EXPECT_EQ(h.linesAt("Settings.info:").size(), 20u);
}

// What the player reads when the load or the save breaks off: words, never a class name; the
// log keeps the class name.
struct BrokenStore {
    const char* name;
    std::function<void()> raise;
    std::string told;
    std::string logged; // the start of the log line's text
};

void PrintTo(const BrokenStore& c, std::ostream* os) {
    *os << c.name;
}

class BrokenStoreText : public testing::TestWithParam<BrokenStore> {};

// The same broken opener fails both the load, whose words loadError keeps, and the save, which
// returns Failed and keeps the same words in saveError.
TEST_P(BrokenStoreText, IsSaidInWords) {
    Harness h;
    // The opener always raises first, so its nullptr is never returned.
    const StoreOpener broken = [](Logger&, std::string_view) -> std::shared_ptr<StoreSession> {
        GetParam().raise();
        return nullptr;
    };
    h.startup.formCreate(broken, h.facts, h.locale);
    EXPECT_EQ(h.startup.loadError(), GetParam().told);
    EXPECT_THAT(h.errorsAt("form1.create"),
                ElementsAre(testing::StartsWith("ERROR: in registry block: " + GetParam().logged)));

    EXPECT_EQ(h.startup.formClose(broken), SaveOutcome::Failed);
    EXPECT_EQ(h.startup.saveError(), GetParam().told);
}

// bad_alloc and length_error both read as not enough memory. A system_error gives its own what()
// text, and any other standard exception gives a general sentence.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenStoreText,
    testing::Values(
        BrokenStore{"OwnError", [] { throw StoreError("locked"); }, "locked",
                    "StoreError | locked"},
        BrokenStore{"MemoryRunOut", [] { throw std::bad_alloc(); }, "not enough memory",
                    "std::bad_alloc | std::bad_alloc"},
        BrokenStore{"SizePastTheLimit", [] { std::string().reserve(std::string().max_size() + 1); },
                    "not enough memory", "std::length_error | "},
        BrokenStore{
            "SystemError",
            [] { throw std::system_error(std::make_error_code(std::errc::io_error), "read"); },
            "read: Input/output error", "std::system_error | read: Input/output error"},
        BrokenStore{"OtherStandardError", [] { throw std::bad_function_call(); },
                    "an unexpected error in the program",
                    "std::bad_function_call | bad_function_call"}),
    [](const auto& info) { return std::string(info.param.name); });

// bias is the minutes added to local time to get UTC, so the offset shown is its negative: 300
// gives -05:00:00 and -330 gives 05:30:00. A positive offset has no sign, while zero and negative
// ones get "-". Hours follow the format's style without AM/PM and do not wrap at 24.
TEST(GmtOffsetText, SignFollowsTheBias) {
    const struct {
        int bias;
        const char* format;
        const char* expected;
    } cases[] = {
        {0, "HH:mm:ss", "GMT-offset: -00:00:00"},     {-60, "HH:mm:ss", "GMT-offset: 01:00:00"},
        {300, "HH:mm:ss", "GMT-offset: -05:00:00"},   {-330, "HH:mm:ss", "GMT-offset: 05:30:00"},
        {-840, "h:mm:ss AP", "GMT-offset: 14:00:00"}, {0, "h:mm:ss AP", "GMT-offset: -0:00:00"},
        {-1440, "HH:mm:ss", "GMT-offset: 24:00:00"},
    };
    for (const auto& c : cases) {
        LocaleFacts locale;
        locale.longTimeFormat = c.format;
        EXPECT_EQ(gmtOffsetText(locale, c.bias), c.expected) << c.bias << " " << c.format;
    }
}

// hex8 writes eight uppercase digits with leading zeros, and flagText writes true as -1.
TEST(SettingsDumpText, HexAndFlags) {
    const struct {
        std::uint32_t value;
        const char* expected;
    } cases[] = {{0, "00000000"},
                 {63, "0000003F"},
                 {0xFF00000F, "FF00000F"},
                 {0xFFFFFFFF, "FFFFFFFF"},
                 {0x0ABCDEF1, "0ABCDEF1"}};
    for (const auto& c : cases)
        EXPECT_EQ(hex8(c.value), c.expected);
    EXPECT_EQ(flagText(true), "-1");
    EXPECT_EQ(flagText(false), "0");
}

// localDate is checked against a calendar walked one day at a time, from CivilDate's default day
// forward and backward, 150 × 366 days each way.
TEST(LocalDate, FollowsTheCalendarDayByDay) {
    // An independent calendar: walk the days one by one with the month lengths and leap rule.
    const auto monthLength = [](int y, int m) {
        static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return m == 2 && leap ? 29 : kDays[m - 1];
    };
    const std::int64_t msPerDay = 86400000;
    CivilDate forward;
    CivilDate backward;
    for (std::int64_t d = 0; d < std::int64_t{150} * 366; ++d) {
        // Odd days use the day's last millisecond and even days its first, so both ends of a day
        // must give the same date. Before the start, -(d+1) days must map to the earlier day,
        // which needs rounding down rather than toward zero.
        const CivilDate got = localDate(d * msPerDay + (d % 2 == 0 ? 0 : msPerDay - 1));
        ASSERT_EQ(std::tie(got.year, got.month, got.day),
                  std::tie(forward.year, forward.month, forward.day))
            << "day " << d;
        if (++forward.day > monthLength(forward.year, forward.month)) {
            forward.day = 1;
            if (++forward.month > 12) {
                forward.month = 1;
                ++forward.year;
            }
        }
        if (--backward.day < 1) {
            if (--backward.month < 1) {
                backward.month = 12;
                --backward.year;
            }
            backward.day = monthLength(backward.year, backward.month);
        }
        const CivilDate before = localDate(-(d + 1) * msPerDay + (d % 2 == 0 ? 0 : msPerDay - 1));
        ASSERT_EQ(std::tie(before.year, before.month, before.day),
                  std::tie(backward.year, backward.month, backward.day))
            << "day " << -(d + 1);
    }
}

// Up to three dot-separated numbers are read and a fourth is ignored. A number ends at its first
// non-digit, and a part that is not a number stops the reading with zeros after it. A part too
// large for int reads as 0 while the later parts are still read. The second argument is kept as
// csdVersion.
TEST(OsVersionText, TakesUpToThreeNumbers) {
    const struct {
        const char* text;
        int major, minor, build;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},  {"10.0.19045", 10, 0, 19045},
        {"5.15", 5, 15, 0},           {"", 0, 0, 0},
        {"unknown", 0, 0, 0},         {"6.x.3", 6, 0, 0},
        {"99999999999.1.2", 0, 1, 2}, {"4.19.250.7", 4, 19, 250},
    };
    for (const auto& c : cases) {
        const OsVersion os = parseOsVersion(c.text, "csd");
        EXPECT_EQ(std::tie(os.major, os.minor, os.build), std::tie(c.major, c.minor, c.build))
            << c.text;
        EXPECT_EQ(os.csdVersion, "csd");
    }
}

// Only the first show reads the store, places the bar again at the stored position despite the
// window manager's move, and then arranges it. A second show leaves the bar where it is and opens
// no store.
TEST(BarStartupShow, FirstShowPlacesAgainOnlyOnce) {
    Harness h;
    h.model.setInteger(key("left"), "left", 50);
    h.model.setInteger(key("top"), "top", 60);
    h.create();
    h.bar.placeAt(1, 2); // the window manager moved it meanwhile
    h.bar.trace.clear();
    const int opened = h.storesOpened;

    h.show();
    EXPECT_EQ(h.bar.x, 50);
    EXPECT_EQ(h.bar.y, 60);
    EXPECT_THAT(h.bar.trace, ElementsAre("placeAt 50,60", "arrange_bar"));
    EXPECT_FALSE(h.startup.firstShowPending());

    h.bar.placeAt(5, 6);
    h.show();
    EXPECT_EQ(h.bar.x, 5);
    EXPECT_EQ(h.storesOpened, opened + 1);
    EXPECT_THAT(h.linesAt("form1.show"),
                ElementsAre("Show Started", "First Start", "first start end", "Show finished",
                            "Show Started", "Show finished"));
}

// The show reads the store anew. A left changed to -7 after the creation is placed as 0. A top now
// stored as text raises, is logged between First Start and first start end, and leaves the
// designed top.
TEST(BarStartupShow, ReadErrorIsLoggedAndTheShowGoesOn) {
    Harness h;
    h.create();
    h.model.setInteger(key("left"), "left", -7);
    h.model.setText(key("top"), "top", "100");
    h.bar.trace.clear();

    h.show();
    EXPECT_THAT(h.linesAt("form1.show"),
                ElementsAre("Show Started", "First Start",
                            StartsWith("ERROR: in registry block: StoreError | "),
                            "first start end", "Show finished"));
    EXPECT_THAT(h.bar.trace,
                ElementsAre("placeAt 0," + std::to_string(kDesignedTop), "arrange_bar"));
}

// The save's writes in their order, with the values a settings record gives them.
struct Written {
    std::string group;
    std::string name;
    std::int32_t value;
};

// Flags are written as 1 or 0, colours cast to int32, and the state as 1 in bar mode.
std::vector<Written> expectedWrites(const TClockSettings& s, const FakeBar& bar) {
    const auto i = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    return {{"left", "left", bar.x},
            {"top", "top", bar.y},
            {"display_clks", "display_clks", s.display_clks},
            {"popuplevel", "popuplevel", s.popuplevel},
            {"popuplevel", "popup_delay", s.popup_delay},
            {"popuplevel", "popups_what", s.popups_what},
            {"state", "state", bar.barMode ? 1 : 0},
            {"dstoffset", "dstoffset", 0},
            {"negoff", "negoff", s.negoff ? 1 : 0},
            {"colors", "green", i(s.green)},
            {"colors", "yellow", i(s.yellow)},
            {"colors", "red", i(s.red)},
            {"colors", "bg", i(s.bg)},
            {"colors", "black", i(s.black)},
            {"alpha", "Popup_alpha_en", s.Popup_alpha_en ? 1 : 0},
            {"alpha", "Popup_alpha_val", s.popup_alpha_val},
            {"alpha", "clock_alpha_en", s.clock_alpha_en ? 1 : 0},
            {"alpha", "clock_alpha_val", s.clock_alpha_val},
            {"TNA_icon", "TNA_icon", s.TNA_icon ? 1 : 0},
            {"sound", "play_sound", s.play_sound ? 1 : 0},
            {"debug", "debg_mode", s.debg_mode ? 1 : 0},
            {"popup_display", "popup_display", s.popup_display},
            {"correction", "folded_offset", s.folded_offset}};
}

// Gives every setting, and the bar's place and mode, a value unlike its default; apcalc_pos is
// left empty.
void changeEverySetting(Harness& h) {
    TClockSettings& s = h.settings;
    s.dstoffset = "01:02:03";
    s.negoff = true;
    s.display_clks = 8191;
    s.popuplevel = 4;
    s.popups_what = 0x0F0F;
    s.green = 0x00010203;
    s.yellow = 0x00040506;
    s.red = 0x00070809;
    s.bg = 0x000A0B0C;
    s.black = 0xFF000005;
    s.popup_delay = 19;
    s.TNA_icon = true;
    s.debg_mode = false;
    s.Popup_alpha_en = true;
    s.popup_alpha_val = 64;
    s.clock_alpha_en = true;
    s.clock_alpha_val = 200;
    s.play_sound = true;
    s.popup_display = 3;
    s.folded_offset = -4;
    s.options_pos = "10,20";
    s.clocksync_pos = "-5,7";
    h.bar.x = 333;
    h.bar.y = 444;
    h.bar.barMode = true;
}

// dstoffset is written as text, so only its presence is checked here; its content is compared on
// its own in the test.
bool isStored(const RegistryModel& model, const Written& w) {
    if (w.group == "dstoffset")
        return model.text(key(w.group), w.name).has_value();
    return model.integer(key(w.group), w.name) == w.value;
}

// Runs with the default and with the changed settings. Every write lands under its group, with the
// value name spelled as the save writes it and window positions as texts. The result is 15 keys,
// one per group.
TEST(BarStartupClose, WritesEveryKeyAndCommits) {
    for (const bool changed : {false, true}) {
        Harness h;
        h.create();
        if (changed)
            changeEverySetting(h);
        EXPECT_EQ(h.close(), SaveOutcome::Saved);
        EXPECT_TRUE(h.committed);
        for (const Written& w : expectedWrites(h.settings, h.bar)) {
            EXPECT_TRUE(isStored(h.model, w)) << w.group << "\\" << w.name;
            // The model keeps each name as written, so a difference only in case would show here.
            const RegValue* stored = h.model.value(key(w.group), w.name);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->name, w.name) << "a new value is spelled as the save writes it";
        }
        EXPECT_EQ(h.model.text(key("dstoffset"), "dstoffset"), h.settings.dstoffset);
        for (const SettingRow& row : kSettingsSchema)
            if (row.group == "windows")
                EXPECT_EQ(h.model.text(key(row.group), row.name),
                          h.settings.*std::get<std::string TClockSettings::*>(row.member))
                    << row.name;
        EXPECT_EQ(h.model.keys().size(), 15u);
        EXPECT_THAT(h.errorsAt("form1.close"), IsEmpty());
    }
}

// A fresh start reading the saved model gets every setting back. With bar mode off at the save,
// the next start stays in window mode, and apcalc_pos, left empty, reads empty.
TEST(BarStartupClose, SavedSettingsComeBackAtTheNextStart) {
    Harness first;
    first.create();
    changeEverySetting(first);
    first.bar.barMode = false;
    ASSERT_EQ(first.close(), SaveOutcome::Saved);

    Harness second;
    second.model = first.model;
    second.create();
    const TClockSettings& a = first.settings;
    const TClockSettings& b = second.settings;
    EXPECT_EQ(b.dstoffset, a.dstoffset);
    EXPECT_EQ(b.negoff, a.negoff);
    EXPECT_EQ(b.display_clks, a.display_clks);
    EXPECT_EQ(b.popuplevel, a.popuplevel);
    EXPECT_EQ(b.popups_what, a.popups_what);
    EXPECT_EQ(b.green, a.green);
    EXPECT_EQ(b.yellow, a.yellow);
    EXPECT_EQ(b.red, a.red);
    EXPECT_EQ(b.bg, a.bg);
    EXPECT_EQ(b.black, a.black);
    EXPECT_EQ(b.popup_delay, a.popup_delay);
    EXPECT_EQ(b.TNA_icon, a.TNA_icon);
    EXPECT_EQ(b.debg_mode, a.debg_mode);
    EXPECT_EQ(b.Popup_alpha_en, a.Popup_alpha_en);
    EXPECT_EQ(b.popup_alpha_val, a.popup_alpha_val);
    EXPECT_EQ(b.clock_alpha_en, a.clock_alpha_en);
    EXPECT_EQ(b.clock_alpha_val, a.clock_alpha_val);
    EXPECT_EQ(b.options_pos, a.options_pos);
    EXPECT_EQ(b.clocksync_pos, a.clocksync_pos);
    EXPECT_EQ(b.apcalc_pos, "");
    EXPECT_EQ(b.play_sound, a.play_sound);
    EXPECT_EQ(b.popup_display, a.popup_display);
    EXPECT_EQ(b.folded_offset, a.folded_offset);
    EXPECT_EQ(second.bar.x, first.bar.x);
    EXPECT_EQ(second.bar.y, first.bar.y);
    EXPECT_FALSE(second.bar.barMode);
}

// The save stops at the failing write: the writes before it are in the model and none after it.
// Nothing is committed, and the outcome asks for the error box.
TEST(BarStartupClose, FailedWriteKeepsEarlierWritesAndAsksForTheBox) {
    Harness reference;
    reference.create();
    changeEverySetting(reference);
    const std::vector<Written> writes = expectedWrites(reference.settings, reference.bar);
    const int count = static_cast<int>(writes.size());

    // Fails at the first, seventh, sixteenth and last of the 23 writes.
    for (const int failAt : {1, 7, 16, count}) {
        Harness h;
        h.create();
        changeEverySetting(h);
        h.settings.debg_mode = true; // so the error line can be seen
        EXPECT_EQ(h.close(failAt), SaveOutcome::Failed);
        EXPECT_FALSE(h.committed);
        EXPECT_THAT(h.errorsAt("form1.close"), ElementsAre("ERROR: StoreError | disk full"));
        for (int n = 0; n < count; ++n) {
            Written w = writes[static_cast<std::size_t>(n)];
            if (w.name == "debg_mode")
                w.value = 1;
            EXPECT_EQ(isStored(h.model, w), n < failAt - 1)
                << "fail at " << failAt << ": " << w.group << "\\" << w.name;
        }
    }
}

// A failed commit is logged under form1.close. A store that cannot be opened while the log is off
// adds no line but still returns Failed, so asking for the box does not depend on the log.
TEST(BarStartupClose, FailedCommitOrOpenAsksForTheBoxEvenWithTheLogOff) {
    {
        Harness h;
        h.create();
        EXPECT_EQ(h.close(0, true), SaveOutcome::Failed);
        EXPECT_THAT(h.errorsAt("form1.close"), ElementsAre("ERROR: StoreError | rename failed"));
    }
    {
        Harness h;
        h.create();
        h.settings.debg_mode = false;
        const auto lines = h.log.lines().size();
        const SaveOutcome outcome =
            h.startup.formClose([](Logger&, std::string_view) -> std::shared_ptr<StoreSession> {
                throw StoreError("read-only");
            });
        EXPECT_EQ(outcome, SaveOutcome::Failed);
        EXPECT_EQ(h.log.lines().size(), lines);
    }
}

// The save writes only its own values. A value name it does not know and a key of another group
// stay, a deleted key such as sound is made again, and green keeps the stored 1 that the load
// read.
TEST(BarStartupClose, HandDeletedKeyReappearsAndOtherValuesStay) {
    Harness h;
    h.model.setInteger(key("colors"), "green", 1);
    h.model.setInteger(key("colors"), "custom", 99);
    h.model.setText(key("extra"), "note", "kept");
    h.create();
    ASSERT_EQ(h.close(), SaveOutcome::Saved);

    EXPECT_TRUE(h.model.hasKey(key("sound")));
    EXPECT_EQ(h.model.integer(key("colors"), "green"), 1);
    EXPECT_EQ(h.model.integer(key("colors"), "custom"), 99);
    EXPECT_EQ(h.model.text(key("extra"), "note"), "kept");
}

// A setting added as one row is saved in its place, loaded after the others and logged last,
// with no other change. It reuses clock_alpha_val's member, so the load shows the row's value
// winning over the alpha group's.
TEST(SettingsSchemaRow, OneNewRowIsSavedLoadedAndLogged) {
    // The row's fields are group trial, value trial_value, log label trial and member
    // clock_alpha_val. Its load rank 30 comes after every stock row, and log rank 21 makes it the
    // last dumped line.
    std::vector<SettingRow> rows(kSettingsSchema.begin(), kSettingsSchema.end());
    rows.push_back({"trial", "trial_value", "trial", &TClockSettings::clock_alpha_val,
                    StoredKind::Integer, ReadRule::IfPresent, 30, 21, Edited::No});
    // schemaFault returns an empty text when the table keeps every rule.
    ASSERT_EQ(schemaFault(rows), "");

    Harness first(rows);
    first.create();
    first.settings.clock_alpha_val = 77;
    ASSERT_EQ(first.close(), SaveOutcome::Saved);
    EXPECT_EQ(first.model.integer(key("trial"), "trial_value"), 77);
    // One more group, so 16 keys.
    EXPECT_EQ(first.model.keys().size(), 16u);

    Harness second(rows);
    second.model.setInteger(key("alpha"), "clock_alpha_val", 10);
    second.model.setInteger(key("trial"), "trial_value", 12);
    second.create();
    // The trial row is loaded after the alpha group, so its 12 replaces the 10 read first.
    EXPECT_EQ(second.settings.clock_alpha_val, 12);
    const std::vector<std::string> dump = second.linesAt("Settings.info:");
    ASSERT_EQ(dump.size(), 21u);
    // Position 16 is clock_alpha_val's line in the stock log order, and it already shows the value
    // the trial row left.
    EXPECT_EQ(dump[16], "clock_alpha_val: 12");
    EXPECT_EQ(dump.back(), "trial: 12");

    Harness without;
    without.model = second.model;
    without.create();
    EXPECT_EQ(without.settings.clock_alpha_val, 10) << "the stock schema ignores the new key";
}

// What a row may not do: each fault is caught before the table is used.
TEST(SettingsSchemaRow, FaultsOfATableAreNamed) {
    // Each case adds one bad row to the stock table: a flag member stored as text, a load rank or
    // a log rank already used, a logged row with an empty label, or a colors row loaded apart from
    // its group.
    const struct {
        const char* name;
        SettingRow row;
        std::string_view fault;
    } cases[] = {
        {"flag member stored as text",
         {"trial", "t", "", &TClockSettings::negoff, StoredKind::Text, ReadRule::Required, 30, 0,
          Edited::No},
         "a kind does not suit its member"},
        {"load rank taken",
         {"trial", "t", "", &TClockSettings::negoff, StoredKind::Flag, ReadRule::Required, 5, 0,
          Edited::No},
         "a rank is used twice"},
        {"log rank taken",
         {"trial", "t", "t", &TClockSettings::negoff, StoredKind::Flag, ReadRule::Required, 30, 1,
          Edited::No},
         "a rank is used twice"},
        {"logged without a label",
         {"trial", "t", "", &TClockSettings::negoff, StoredKind::Flag, ReadRule::Required, 30, 21,
          Edited::No},
         "a rank is out of range or a logged row has no label"},
        {"colors group split by the load",
         {"colors", "t", "", &TClockSettings::green, StoredKind::Colour, ReadRule::IfPresent, 30, 0,
          Edited::No},
         "a group's rows are not loaded together"},
    };
    for (const auto& c : cases) {
        std::vector<SettingRow> rows(kSettingsSchema.begin(), kSettingsSchema.end());
        rows.push_back(c.row);
        EXPECT_EQ(schemaFault(rows), c.fault) << c.name;
    }
}

// The options dialog's Apply reaches exactly the rows marked as its own.
TEST(SettingsSchemaRow, ApplyCopiesOnlyTheDialogsSettings) {
    Harness changed;
    changeEverySetting(changed);
    TClockSettings to;
    copyEditedSettings(changed.settings, to);
    EXPECT_EQ(to.dstoffset, changed.settings.dstoffset);
    EXPECT_EQ(to.black, changed.settings.black);
    EXPECT_EQ(to.popup_alpha_val, changed.settings.popup_alpha_val);
    EXPECT_EQ(to.debg_mode, changed.settings.debg_mode);
    const TClockSettings defaults;
    EXPECT_EQ(to.clock_alpha_en, defaults.clock_alpha_en);
    EXPECT_EQ(to.clock_alpha_val, defaults.clock_alpha_val);
}

} // namespace
} // namespace dudi
