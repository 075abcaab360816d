#include "core/BarStartup.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/BarLayout.h"
#include "core/WindowPositions.h"

namespace dudi {
namespace {

constexpr std::string_view kCreate = "form1.create";
constexpr std::string_view kShow = "form1.show";
constexpr std::string_view kSystemInfo = "System.info:";
constexpr std::string_view kSettingsInfo = "Settings.info:";
constexpr std::string_view kRegistryPrefix = "ERROR: in registry block: ";

std::string keyPath(std::string_view group) {
    std::string path(kSettingsRoot);
    path += group;
    return path;
}

// Makes the group's key current when it exists. A key that exists but will not open is an
// error: reading on would read the previous group's key.
bool openGroup(SettingsStore& store, std::string_view group) {
    const std::string path = keyPath(group);
    if (!store.keyExists(path))
        return false;
    if (!store.openKey(path, true))
        throw StoreError("cannot open key " + path);
    return true;
}

void openForWriting(SettingsStore& store, std::string_view group) {
    const std::string path = keyPath(group);
    if (!store.openKey(path, true))
        throw StoreError("cannot create key " + path);
}

bool readFlag(SettingsStore& store, std::string_view name) {
    return store.readInteger(name) == 1;
}

ColourValue readColour(SettingsStore& store, std::string_view name) {
    return static_cast<ColourValue>(store.readInteger(name));
}

// The zone bias as the cycle gets it: a failing query is logged on its own and counts as 0.
int timezonedelta(const SystemFacts& facts, Logger& log) {
    int bias = 0;
    guarded(log, "form1.timezonedelta", [&] { bias = facts.zoneBiasMinutes(); });
    return bias;
}

// The stored left and top edges, read group by group and handed to the bar in one call; a
// block that ends between the two groups still applies the edge it read.
class StoredPosition {
public:
    explicit StoredPosition(BarWindowPort& bar)
        : m_bar(bar), m_left(bar.left()), m_top(bar.top()) {}

    void read(SettingsStore& store) {
        if (openGroup(store, "left")) {
            m_left = std::max(0, store.readInteger("left"));
            m_read = true;
        }
        if (openGroup(store, "top")) {
            m_top = std::max(0, store.readInteger("top"));
            m_read = true;
        }
    }

    void apply() {
        if (m_applied || !m_read)
            return;
        m_applied = true;
        m_bar.placeAt(m_left, m_top);
    }

private:
    BarWindowPort& m_bar;
    int m_left;
    int m_top;
    bool m_read = false;
    bool m_applied = false;
};

} // namespace

CivilDate localDate(LocalMs local) {
    const std::int64_t msPerDay = std::int64_t{kSecondsPerDay} * kMsPerSecond;
    std::int64_t z = local / msPerDay - (local % msPerDay < 0 ? 1 : 0);
    // Days since 1970-01-01 to a proleptic Gregorian date, counted in 400-year eras from March.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

OsVersion parseOsVersion(std::string_view version, std::string csdVersion) {
    OsVersion os;
    os.csdVersion = std::move(csdVersion);
    int* const parts[] = {&os.major, &os.minor, &os.build};
    std::size_t at = 0;
    for (int* part : parts) {
        std::size_t end = at;
        while (end < version.size() && version[end] >= '0' && version[end] <= '9')
            ++end;
        if (end == at)
            break;
        if (std::from_chars(version.data() + at, version.data() + end, *part).ec != std::errc{})
            *part = 0;
        if (end >= version.size() || version[end] != '.')
            break;
        at = end + 1;
    }
    return os;
}

std::string gmtOffsetText(const LocaleFacts& locale, int biasMinutes) {
    const long long seconds = static_cast<long long>(biasMinutes) * 60;
    if (seconds >= 0)
        return "GMT-offset: -" + formatTimeOfDay(locale, seconds);
    return "GMT-offset: " + formatTimeOfDay(locale, -seconds);
}

std::string hex8(std::uint32_t x) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, x >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[x & 0xF];
    return text;
}

std::string flagText(bool flag) {
    return flag ? "-1" : "0";
}

void writeSettings(SettingsStore& store, const BarWindowPort& bar, const TClockSettings& settings) {
    openForWriting(store, "left");
    store.writeInteger("left", bar.left());
    openForWriting(store, "top");
    store.writeInteger("top", bar.top());
    openForWriting(store, "display_clks");
    store.writeInteger("display_clks", settings.display_clks);
    openForWriting(store, "popuplevel");
    store.writeInteger("popuplevel", settings.popuplevel);
    store.writeInteger("popup_delay", settings.popup_delay);
    store.writeInteger("popups_what", settings.popups_what);
    openForWriting(store, "state");
    store.writeInteger("state", bar.inBarMode() ? 1 : 0);
    openForWriting(store, "dstoffset");
    store.writeString("dstoffset", settings.dstoffset);
    openForWriting(store, "negoff");
    store.writeInteger("negoff", settings.negoff ? 1 : 0);
    openForWriting(store, "colors");
    store.writeInteger("green", static_cast<std::int32_t>(settings.green));
    store.writeInteger("yellow", static_cast<std::int32_t>(settings.yellow));
    store.writeInteger("red", static_cast<std::int32_t>(settings.red));
    store.writeInteger("bg", static_cast<std::int32_t>(settings.bg));
    store.writeInteger("black", static_cast<std::int32_t>(settings.black));
    openForWriting(store, "alpha");
    store.writeInteger("Popup_alpha_en", settings.Popup_alpha_en ? 1 : 0);
    store.writeInteger("Popup_alpha_val", settings.popup_alpha_val);
    openForWriting(store, "alpha");
    store.writeInteger("clock_alpha_en", settings.clock_alpha_en ? 1 : 0);
    store.writeInteger("clock_alpha_val", settings.clock_alpha_val);
    openForWriting(store, "TNA_icon");
    store.writeInteger("TNA_icon", settings.TNA_icon ? 1 : 0);
    openForWriting(store, "sound");
    store.writeInteger("play_sound", settings.play_sound ? 1 : 0);
    openForWriting(store, "debug");
    store.writeInteger("debg_mode", settings.debg_mode ? 1 : 0);
    writeWindowPositions(store, settings);
}

BarStartup::BarStartup(BarWindowPort& bar, TClockSettings& settings, DebugLog& log)
    : m_bar(bar), m_settings(settings), m_log(log) {}

void BarStartup::formCreate(const StoreOpener& openStore, const SystemFacts& facts,
                            const LocaleFacts& locale) {
    m_bar.clearOnTopFlag();
    m_settings.debg_mode = true;
    m_log.clear();
    m_log.debuglog(kCreate, "Create Started");

    logSystemFacts(facts, locale);

    m_bar.setCaption(m_bar.caption() + installed_version);
    m_firstShowPending = true;
    setDefaults(m_settings);
    m_log.debuglog(kCreate, "Defaults set");

    StoredPosition position(m_bar);
    m_loadError.reset();
    try {
        const std::shared_ptr<SettingsStore> store = openStore();
        if (openGroup(*store, "dstoffset"))
            m_settings.dstoffset = store->readString("dstoffset");
        position.read(*store);
        position.apply();
        loadRegistry(*store);
    } catch (const std::exception& e) {
        m_log.debuglog(kCreate, errorMessage(kRegistryPrefix, e));
        m_loadError = e.what();
    }
    guarded(
        m_log, kCreate, [&] { position.apply(); }, kRegistryPrefix);
    m_log.debuglog(kCreate, "Registry Done");

    m_bar.arrange_bar();
    if (layoutBar(m_settings.display_clks).onTop)
        m_bar.makeTopmost();
    m_bar.clearAlertStates();

    logSettings();
    m_log.debuglog(kCreate, "Create End");
}

void BarStartup::logSystemFacts(const SystemFacts& facts, const LocaleFacts& locale) {
    guarded(
        m_log, kCreate,
        [&] {
            m_log.debuglog(kSystemInfo, gmtOffsetText(locale, timezonedelta(facts, m_log)));
            const OsVersion os = facts.osVersion();
            m_log.debuglog(kSystemInfo,
                           "Winver: " + std::to_string(os.major) + "." + std::to_string(os.minor));
            m_log.debuglog(kSystemInfo, "Build: " + std::to_string(os.build));
            m_log.debuglog(kSystemInfo, "CSD:version: " + os.csdVersion);
            const CivilDate date = facts.today();
            m_log.debuglog(kSystemInfo,
                           "Current Date: " + formatDate(locale, date.year, date.month, date.day));
            m_log.debuglog(kSystemInfo, m_bar.caption());
        },
        "ERROR: getting Systeminfo: ");
}

// The groups after the position, in their stored order; the first read error ends them all.
void BarStartup::loadRegistry(SettingsStore& store) {
    TClockSettings& s = m_settings;
    if (openGroup(store, "display_clks"))
        s.display_clks = store.readInteger("display_clks");
    if (openGroup(store, "state") && store.readInteger("state") == 1)
        m_bar.akttimeClick();
    if (openGroup(store, "negoff"))
        s.negoff = readFlag(store, "negoff");
    if (openGroup(store, "popuplevel")) {
        s.popuplevel = store.readInteger("popuplevel");
        if (store.valueExists("popup_delay"))
            s.popup_delay = store.readInteger("popup_delay");
        if (store.valueExists("popups_what"))
            s.popups_what = store.readInteger("popups_what");
    }
    if (openGroup(store, "colors")) {
        s.green = readColour(store, "green");
        s.yellow = readColour(store, "yellow");
        s.red = readColour(store, "red");
        if (store.valueExists("bg"))
            s.bg = readColour(store, "bg");
        if (store.valueExists("black"))
            s.black = readColour(store, "black");
    }
    if (openGroup(store, "alpha")) {
        if (store.valueExists("Popup_alpha_en"))
            s.Popup_alpha_en = readFlag(store, "Popup_alpha_en");
        if (store.valueExists("popup_alpha_val"))
            s.popup_alpha_val = store.readInteger("popup_alpha_val");
        if (store.valueExists("clock_alpha_en"))
            s.clock_alpha_en = readFlag(store, "clock_alpha_en");
        if (store.valueExists("clock_alpha_val"))
            s.clock_alpha_val = store.readInteger("clock_alpha_val");
    }
    if (openGroup(store, "TNA_icon"))
        s.TNA_icon = readFlag(store, "TNA_icon");
    if (openGroup(store, "sound"))
        s.play_sound = readFlag(store, "play_sound");
    if (openGroup(store, "debug"))
        s.debg_mode = readFlag(store, "debg_mode");
    readWindowPositions(store, s);
    store.closeKey();
}

void BarStartup::logSettings() {
    guarded(
        m_log, kCreate,
        [&] {
            const TClockSettings& s = m_settings;
            const auto line = [&](std::string_view name, const std::string& value) {
                m_log.debuglog(kSettingsInfo, std::string(name) + ": " + value);
            };
            line("TNA_icon", flagText(s.TNA_icon));
            line("c_green", hex8(s.green));
            line("c_yellow", hex8(s.yellow));
            line("c_red", hex8(s.red));
            line("c_black", hex8(s.black));
            line("c_bg", hex8(s.bg));
            line("p_delay", std::to_string(s.popup_delay));
            line("popup_what", hex8(static_cast<std::uint32_t>(s.popups_what)));
            line("negoff", flagText(s.negoff));
            line("display_clocks", hex8(static_cast<std::uint32_t>(s.display_clks)));
            line("top", std::to_string(m_bar.top()));
            line("left", std::to_string(m_bar.left()));
            line("dstoffset", s.dstoffset);
            line("Popup_alpha_en", flagText(s.Popup_alpha_en));
            line("popup_alpha_val", std::to_string(s.popup_alpha_val));
            line("clock_alpha_en", flagText(s.clock_alpha_en));
            line("clock_alpha_val", std::to_string(s.clock_alpha_val));
            line("play_sound", flagText(s.play_sound));
        },
        "ERROR: writing settings to debug: ");
}

void BarStartup::formShow(const StoreOpener& openStore) {
    m_log.debuglog(kShow, "Show Started");
    if (m_firstShowPending) {
        m_log.debuglog(kShow, "First Start");
        m_firstShowPending = false;
        StoredPosition position(m_bar);
        guarded(
            m_log, kShow,
            [&] {
                const std::shared_ptr<SettingsStore> store = openStore();
                position.read(*store);
                store->closeKey();
                position.apply();
            },
            kRegistryPrefix);
        guarded(
            m_log, kShow, [&] { position.apply(); }, kRegistryPrefix);
        m_bar.arrange_bar();
        m_log.debuglog(kShow, "first start end");
    }
    m_log.debuglog(kShow, "Show finished");
}

} // namespace dudi
