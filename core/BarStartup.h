#pragma once
// The clock bar's start and end: loading the stored settings when the bar is created, placing
// it once more when it is first shown, and saving every setting when it is closed.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/DebugLog.h"
#include "core/LocaleFacts.h"
#include "core/SettingsStore.h"
#include "core/TimeBase.h"

namespace dudi {

/// The text of the message box the bar shows after a failed save.
inline constexpr const char* kRegistryWriteErrorText =
    "An Error has occured writing to the Registry!";

/// What the start-up and close sequences need of the clock bar; the bar implements it.
class BarWindowPort {
public:
    BarWindowPort() = default;
    BarWindowPort(const BarWindowPort&) = delete;
    BarWindowPort& operator=(const BarWindowPort&) = delete;
    virtual ~BarWindowPort() = default;

    virtual int left() const = 0;
    virtual int top() const = 0;
    /// Moves the bar to a stored position (never negative). This is the only way a stored
    /// position reaches the window, so the bar can refuse one that lies on no screen.
    virtual void placeAt(int left, int top) = 0;
    /// Whether the bar is borderless (bar mode) rather than framed (window mode).
    virtual bool inBarMode() const = 0;
    /// The switch between window mode and bar mode.
    virtual void akttimeClick() = 0;
    /// Shows, places and colours the panels from the settings and sets the on-top flag.
    virtual void arrange_bar() = 0;
    /// Clears the bar's always-on-top flag, so the start-up mode switch is not refused.
    virtual void clearOnTopFlag() = 0;
    virtual void makeTopmost() = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    /// Arms all four tick alerts again.
    virtual void clearAlertStates() = 0;
};

struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    /// The service-pack text, or whatever the system offers in its place; may be empty.
    std::string csdVersion;
};

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

/// The calendar date of a local instant.
CivilDate localDate(LocalMs local);

/// Major, minor and build number of a version text such as "6.1.0-18-amd64" or "10.0.19045";
/// parts that are missing or not numbers are 0.
OsVersion parseOsVersion(std::string_view version, std::string csdVersion);

/// The facts about the system that the start-up log reports. Each query may raise an AppError.
class SystemFacts {
public:
    SystemFacts() = default;
    SystemFacts(const SystemFacts&) = delete;
    SystemFacts& operator=(const SystemFacts&) = delete;
    virtual ~SystemFacts() = default;

    /// Minutes to add to local time to get UTC, daylight saving included.
    virtual int zoneBiasMinutes() const = 0;
    virtual OsVersion osVersion() const = 0;
    /// Today's local date.
    virtual CivilDate today() const = 0;
};

/// Opens the settings store for one sequence. It is called inside the sequence's guarded
/// block, so a store that cannot be opened is logged like a store that cannot be read.
using StoreOpener = std::function<std::shared_ptr<SettingsStore>()>;

/// A store for one save: the eight operations, and commit() making the writes durable
/// (raising StoreError when they cannot be kept).
template <class Session>
concept CommittableStore = std::derived_from<std::remove_cvref_t<Session>, SettingsStore> &&
    requires(std::remove_cvref_t<Session>& s) {
    s.commit();
};

enum class SaveOutcome { Saved, Failed };

/// The "GMT-offset: " line: the zone bias is GMT minus local time; a bias of zero or more
/// (west of Greenwich) is written with "-" in front, as the bias itself; the bias is a
/// duration, never a time of day.
std::string gmtOffsetText(const LocaleFacts& locale, int biasMinutes);

/// x as exactly eight upper-case hexadecimal digits (two's complement for negatives).
std::string hex8(std::uint32_t x);

/// A flag as the settings dump writes it: "-1" when true, "0" when false.
std::string flagText(bool flag);

/// Writes every setting, the bar's position and its mode; the store is left open.
void writeSettings(SettingsStore& store, const BarWindowPort& bar, const TClockSettings& settings);

/// The load at creation, the position at the first show and the save at close. The debug
/// log must record lines only while settings.debg_mode is on.
class BarStartup {
public:
    BarStartup(BarWindowPort& bar, TClockSettings& settings, DebugLog& log);

    /// Empties the log, logs the system facts, sets the defaults, loads the stored settings,
    /// arranges the bar and logs the settings.
    void formCreate(const StoreOpener& openStore, const SystemFacts& facts,
                    const LocaleFacts& locale);

    /// On the first show only, applies the stored position once more and arranges the bar;
    /// the store is opened only then.
    void formShow(const StoreOpener& openStore);

    /// Saves every setting and commits. Failed means the save broke off (the error went to
    /// the log if it is on) and the bar must show kRegistryWriteErrorText before it closes.
    template <class OpenSession>
    requires requires(OpenSession& open) {
        { *open() } -> CommittableStore;
    }
    SaveOutcome formClose(OpenSession&& openSession) {
        m_saveError.reset();
        try {
            auto session = openSession();
            writeSettings(*session, m_bar, m_settings);
            session->closeKey();
            session->commit();
            return SaveOutcome::Saved;
        } catch (const std::exception& e) {
            m_log.debuglog("form1.close", errorMessage("ERROR: ", e));
            m_saveError = e.what();
            return SaveOutcome::Failed;
        }
    }

    bool firstShowPending() const { return m_firstShowPending; }
    /// Why the load at creation stopped before its end, when it did: the settings from there
    /// on kept their defaults.
    const std::optional<std::string>& loadError() const { return m_loadError; }
    /// Why the last save failed (the store's own text, naming the file where there is one).
    const std::optional<std::string>& saveError() const { return m_saveError; }

private:
    void logSystemFacts(const SystemFacts& facts, const LocaleFacts& locale);
    void loadRegistry(SettingsStore& store);
    void logSettings();

    BarWindowPort& m_bar;
    TClockSettings& m_settings;
    DebugLog& m_log;
    bool m_firstShowPending = false;
    std::optional<std::string> m_loadError;
    std::optional<std::string> m_saveError;
};

} // namespace dudi
