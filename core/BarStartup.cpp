/*
 * Runs the bar's start and end against a settings store opened through a caller's opener. Creation
 * resets the settings to defaults, reads every row group by group, places the bar from the stored
 * edges, arranges it and logs everything; the first show reads only the edge rows again and places
 * the bar once more; closing writes every setting and commits. StoredPosition collects the left
 * and top edges during a load and moves the bar at most once, so the load loop and the guarded
 * calls after it may all ask it to apply.
 */
#include "core/BarStartup.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/BarLayout.h"

namespace dudi {
namespace {

constexpr std::string_view kCreate = "form1.create";
constexpr std::string_view kShow = "form1.show";
constexpr std::string_view kClose = "form1.close";
constexpr std::string_view kSystemInfo = "System.info:";
constexpr std::string_view kSettingsInfo = "Settings.info:";
constexpr std::string_view kRegistryPrefix = "ERROR: in registry block: ";

// Makes the group's key current when it exists. A key that exists but will not open is an
// error: reading on would read the previous group's key.
bool openGroup(SettingsStore& store, std::string_view group) {
    const std::string path = groupKeyPath(group);
    if (!store.keyExists(path))
        return false;
    if (!store.openKey(path, true))
        throw StoreError("cannot open key " + path);
    return true;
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
    // Starts from the bar's present edges, so a stored left without a stored top keeps the current
    // top.
    explicit StoredPosition(BarWindowPort& bar)
        : m_bar(bar), m_left(bar.left()), m_top(bar.top()) {}

    // Reads a row held by the bar; a stored mode of 1 switches the bar into bar mode.
    void read(SettingsStore& store, const SettingRow& row) {
        const BarValue value = std::get<BarValue>(row.member);
        if (row.read == ReadRule::IfPresent && !store.valueExists(readName(row)))
            return;
        const std::int32_t stored = store.readInteger(readName(row));
        if (value == BarValue::Mode) {
            if (stored == 1)
                m_bar.akttimeClick();
            return;
        }
        (value == BarValue::Left ? m_left : m_top) = std::max(0, stored);
        // Only an edge marks the position as read; the mode row alone never leads to a move.
        m_read = true;
    }

    void apply() {
        // Places the bar at most once per object and only after an edge was read, so the repeated
        // calls in the load, in formCreate and in formShow do not move it twice.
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

bool isPosition(const SettingRow& row) {
    return heldByBar(row) && std::get<BarValue>(row.member) != BarValue::Mode;
}

// Reads the rows in load order, group by group: a group whose key is missing keeps its
// defaults, and the first read error ends the whole load. The position is applied as soon as
// its rows are read, before anything (the mode) moves the bar.
void loadRows(SettingsStore& store, const std::vector<const SettingRow*>& rows,
              StoredPosition& position, TClockSettings& settings) {
    // Rows of one group are taken as a run from at to end; a group whose rows are not adjacent is
    // opened once per run.
    for (std::size_t at = 0; at < rows.size();) {
        const std::string_view group = rows[at]->group;
        std::size_t end = at;
        while (end < rows.size() && rows[end]->group == group)
            ++end;
        // Only the first row of a run is checked: when it is not an edge, the collected edges are
        // applied before that group is read, so the mode row (which may call akttimeClick) comes
        // after the move.
        if (!isPosition(*rows[at]))
            position.apply();
        // A missing key skips the run and its rows keep their defaults; a key that will not open,
        // or a read error, throws out of the loop and ends the load.
        if (openGroup(store, group))
            for (std::size_t i = at; i < end; ++i) {
                if (heldByBar(*rows[i]))
                    position.read(store, *rows[i]);
                else
                    readSetting(store, *rows[i], settings);
            }
        at = end;
    }
}

} // namespace

CivilDate localDate(LocalMs local) {
    const std::int64_t msPerDay = std::int64_t{kSecondsPerDay} * kMsPerSecond;
    // Floor division, so an instant before the epoch counts to the day before: -1 ms gives day -1,
    // which is 1969-12-31.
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
    // Traced for local 0: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, giving day 1,
    // month 1, year 1970.
    return {year, month, day};
}

OsVersion parseOsVersion(std::string_view version, std::string csdVersion) {
    OsVersion os;
    os.csdVersion = std::move(csdVersion);
    // Fills major, minor and build in turn from runs of digits joined by dots: "6.1.0-18-amd64"
    // stops at the "-" with 6, 1, 0, "6.1" leaves build 0, and a number too big for int is stored
    // as 0.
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
    // A bias of -120 (east of Greenwich) formats 7200 seconds with no sign in front.
    return "GMT-offset: " + formatTimeOfDay(locale, -seconds);
}

BarStartup::BarStartup(BarWindowPort& bar, TClockSettings& settings, DebugLog& log,
                       SettingsSchema schema)
    : m_bar(bar), m_settings(settings), m_log(log), m_schema(schema) {}

void BarStartup::formCreate(const StoreOpener& openStore, const SystemFacts& facts,
                            const LocaleFacts& locale) {
    // Debug mode is switched on before anything is logged so the creation lines are recorded;
    // setDefaults keeps it, and it stays on until a stored value changes it.
    m_bar.clearOnTopFlag();
    m_settings.debg_mode = true;
    m_log.clear();
    m_log.debuglog(kCreate, "Create Started");

    logSystemFacts(facts, locale);

    m_bar.setCaption(m_bar.caption() + installed_version);
    // Armed here so that the next formShow does its one-off position pass.
    m_firstShowPending = true;
    setDefaults(m_settings);
    m_log.debuglog(kCreate, "Defaults set");

    StoredPosition position(m_bar);
    // Cleared first, so it holds only this creation's error; settings read before a throw keep
    // their stored values, the rest their defaults.
    m_loadError.reset();
    try {
        const std::shared_ptr<StoreSession> store = openStore(m_log, kCreate);
        loadRows(*store, loadOrder(m_schema), position, m_settings);
        store->closeKey();
    } catch (const std::exception& e) {
        m_log.debuglog(kCreate, errorMessage(kRegistryPrefix, e));
        m_loadError = errorText(e);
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

void BarStartup::logSettings() {
    guarded(
        m_log, kCreate,
        [&] {
            for (const SettingRow* row : logOrder(m_schema))
                m_log.debuglog(kSettingsInfo, std::string(row->logLabel) + ": " +
                                                  settingText(*row, m_settings, m_bar));
        },
        "ERROR: writing settings to debug: ");
}

SaveOutcome BarStartup::formClose(const StoreOpener& openStore) {
    // Cleared so that a later successful save reports no old error.
    m_saveError.reset();
    try {
        const std::shared_ptr<StoreSession> session = openStore(m_log, kClose);
        writeSettings(*session, m_bar, m_settings, m_schema);
        // The key is closed before the commit; any std::exception from opening, writing, closing
        // or committing gives Failed with the error's text kept.
        session->closeKey();
        session->commit();
        return SaveOutcome::Saved;
    } catch (const std::exception& e) {
        m_log.debuglog(kClose, errorMessage("ERROR: ", e));
        m_saveError = errorText(e);
        return SaveOutcome::Failed;
    }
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
                const std::shared_ptr<StoreSession> store = openStore(m_log, kShow);
                std::vector<const SettingRow*> rows = loadOrder(m_schema);
                // Keeps only the edge rows: the mode row is dropped so the show does not switch
                // the bar into bar mode a second time.
                std::erase_if(rows, [](const SettingRow* row) { return !isPosition(*row); });
                loadRows(*store, rows, position, m_settings);
                store->closeKey();
                // Applied inside once the store is done with; the guarded apply below covers a
                // throw after an edge was read, and does nothing when this one already moved the
                // bar.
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
