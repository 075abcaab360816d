#pragma once
// Where the player left each dialog and tool window, stored as texts "x,y" under one key.
// One entry per window, each read only when present: a file from before has none of them.

#include <array>
#include <string>
#include <string_view>

#include "core/ClockSettings.h"

namespace dudi {

class SettingsStore;

struct StoredWindowPosition {
    std::string_view name;
    std::string TClockSettings::*member;
};

inline constexpr std::string_view kWindowPositionsGroup = "windows";

inline constexpr std::array<StoredWindowPosition, 6> kWindowPositions{{
    {"options", &TClockSettings::options_pos},
    {"apcalc", &TClockSettings::apcalc_pos},
    {"fundparser", &TClockSettings::fundparser_pos},
    {"cloakcalc", &TClockSettings::cloakcalc_pos},
    {"overskill", &TClockSettings::overskill_pos},
    {"clocksync", &TClockSettings::clocksync_pos},
}};

/// Writes every entry under its key, creating it; raises StoreError as the store does.
void writeWindowPositions(SettingsStore& store, const TClockSettings& settings);
/// Reads the entries present when the key exists; raises StoreError as the store does.
void readWindowPositions(SettingsStore& store, TClockSettings& settings);

} // namespace dudi
