#pragma once
// The clock bar's start and end: loading the stored settings when the bar is created, placing
// it once more when it is first shown, and saving every setting when it is closed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/DebugLog.h"
#include "core/LocaleFacts.h"
#include "core/SettingsSchema.h"
#include "core/TimeBase.h"
#include "ports/BarWindowPort.h"
#include "ports/SettingsStore.h"
#include "ports/StoreSession.h"
#include "ports/SystemFacts.h"

namespace dudi {

/// The text of the message box the bar shows after a failed save.
inline constexpr const char* kRegistryWriteErrorText =
    "An Error has occured writing to the Registry!";

/// The calendar date of a local instant.
CivilDate localDate(LocalMs local);

/// Major, minor and build number of a version text such as "6.1.0-18-amd64" or "10.0.19045";
/// parts that are missing or not numbers are 0.
OsVersion parseOsVersion(std::string_view version, std::string csdVersion);

enum class SaveOutcome { Saved, Failed };

/// The "GMT-offset: " line: the zone bias is GMT minus local time; a bias of zero or more
/// (west of Greenwich) is written with "-" in front, as the bias itself.
std::string gmtOffsetText(const LocaleFacts& locale, int biasMinutes);

/// The load at creation, the position at the first show and the save at close. The debug
/// log must record lines only while settings.debg_mode is on.
class BarStartup {
public:
    /// The schema names the stored settings; tests hand in one with rows of their own.
    BarStartup(BarWindowPort& bar, TClockSettings& settings, DebugLog& log,
               SettingsSchema schema = kSettingsSchema);

    /// Empties the log, logs the system facts, sets the defaults, loads the stored settings,
    /// arranges the bar and logs the settings.
    void formCreate(const StoreOpener& openStore, const SystemFacts& facts,
                    const LocaleFacts& locale);

    /// On the first show only, applies the stored position once more and arranges the bar;
    /// the store is opened only then.
    void formShow(const StoreOpener& openStore);

    /// Saves every setting and commits. Failed means the save broke off (the error went to
    /// the log if it is on) and the bar must show kRegistryWriteErrorText before it closes.
    SaveOutcome formClose(const StoreOpener& openStore);

    bool firstShowPending() const { return m_firstShowPending; }
    /// Why the load at creation stopped before its end, when it did: the settings from there
    /// on kept their defaults.
    const std::optional<std::string>& loadError() const { return m_loadError; }
    /// Why the last save failed (the store's own text, naming the file where there is one).
    const std::optional<std::string>& saveError() const { return m_saveError; }

private:
    void logSystemFacts(const SystemFacts& facts, const LocaleFacts& locale);
    void logSettings();

    BarWindowPort& m_bar;
    TClockSettings& m_settings;
    DebugLog& m_log;
    SettingsSchema m_schema;
    bool m_firstShowPending = false;
    std::optional<std::string> m_loadError;
    std::optional<std::string> m_saveError;
};

} // namespace dudi
