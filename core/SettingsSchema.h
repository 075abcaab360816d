#pragma once
// Every stored setting, declared once: where it is stored, how it is read back, how the start-up
// log shows it and whether the options dialog edits it. Save, load, log and Apply walk this table.
//
// To add a setting: give TClockSettings a member and kSettingsSchema one row, in stored order,
// with the next load rank and the next log rank (0: not logged); a dialog control maps it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/ClockSettings.h"
#include "core/ColourValue.h"

namespace dudi {

class BarWindowPort;
class SettingsStore;

/// How a value is stored (all but Text as a 32-bit integer) and shown in the settings dump.
enum class StoredKind {
    Integer, ///< shown in decimal
    Bits,    ///< shown as eight hexadecimal digits
    Flag,    ///< stored 1 or 0, read true only for exactly 1, shown -1 or 0
    Colour,  ///< shown as eight hexadecimal digits
    Text,
};

/// What the load does when the group's key exists but the value does not.
enum class ReadRule {
    Required,  ///< reads it anyway: the store's error ends the load, later settings keep defaults
    IfPresent, ///< keeps the default
};

/// Values the bar holds rather than the settings record.
enum class BarValue {
    Left, ///< stored and read back as the bar's left edge (never below 0)
    Top,  ///< likewise the top edge
    Mode, ///< 1 for bar mode; a stored 1 switches the bar into it at the load
};

/// Where a setting lives while the program runs.
using SettingMember =
    std::variant<std::int32_t TClockSettings::*, bool TClockSettings::*,
                 ColourValue TClockSettings::*, std::string TClockSettings::*, BarValue>;

/// Whether the options dialog's Apply writes the setting.
enum class Edited { No, ByOptions };

struct SettingRow {
    std::string_view group;    ///< key under kSettingsRoot
    std::string_view name;     ///< value name, as the save spells it
    std::string_view logLabel; ///< its label in the "Settings.info:" dump
    SettingMember member;
    StoredKind kind;
    ReadRule read;
    int loadRank; ///< place in the load; rows of one group are loaded together
    int logRank;  ///< place in the dump; 0 keeps it out
    Edited edited;
    std::string_view readName = {}; ///< the name the load asks for, when not spelt as `name`
};

using SettingsSchema = std::span<const SettingRow>;

// clang-format off
inline constexpr std::array kSettingsSchema{
    //         group           name               log label          member                            kind                 read               load log  edited
    SettingRow{"left",         "left",            "left",            BarValue::Left,                   StoredKind::Integer, ReadRule::Required,  2, 12, Edited::No},
    SettingRow{"top",          "top",             "top",             BarValue::Top,                    StoredKind::Integer, ReadRule::Required,  3, 11, Edited::No},
    SettingRow{"display_clks", "display_clks",    "display_clocks",  &TClockSettings::display_clks,    StoredKind::Bits,    ReadRule::Required,  4, 10, Edited::ByOptions},
    SettingRow{"popuplevel",   "popuplevel",      "",                &TClockSettings::popuplevel,      StoredKind::Integer, ReadRule::Required,  7,  0, Edited::ByOptions},
    SettingRow{"popuplevel",   "popup_delay",     "p_delay",         &TClockSettings::popup_delay,     StoredKind::Integer, ReadRule::IfPresent,  8,  7, Edited::ByOptions},
    SettingRow{"popuplevel",   "popups_what",     "popup_what",      &TClockSettings::popups_what,     StoredKind::Bits,    ReadRule::IfPresent,  9,  8, Edited::ByOptions},
    SettingRow{"state",        "state",           "",                BarValue::Mode,                   StoredKind::Integer, ReadRule::Required,  5,  0, Edited::No},
    SettingRow{"dstoffset",    "dstoffset",       "dstoffset",       &TClockSettings::dstoffset,       StoredKind::Text,    ReadRule::Required,  1, 13, Edited::ByOptions},
    SettingRow{"negoff",       "negoff",          "negoff",          &TClockSettings::negoff,          StoredKind::Flag,    ReadRule::Required,  6,  9, Edited::ByOptions},
    SettingRow{"colors",       "green",           "c_green",         &TClockSettings::green,           StoredKind::Colour,  ReadRule::Required, 10,  2, Edited::ByOptions},
    SettingRow{"colors",       "yellow",          "c_yellow",        &TClockSettings::yellow,          StoredKind::Colour,  ReadRule::Required, 11,  3, Edited::ByOptions},
    SettingRow{"colors",       "red",             "c_red",           &TClockSettings::red,             StoredKind::Colour,  ReadRule::Required, 12,  4, Edited::ByOptions},
    SettingRow{"colors",       "bg",              "c_bg",            &TClockSettings::bg,              StoredKind::Colour,  ReadRule::IfPresent, 13,  6, Edited::ByOptions},
    SettingRow{"colors",       "black",           "c_black",         &TClockSettings::black,           StoredKind::Colour,  ReadRule::IfPresent, 14,  5, Edited::ByOptions},
    SettingRow{"alpha",        "Popup_alpha_en",  "Popup_alpha_en",  &TClockSettings::Popup_alpha_en,  StoredKind::Flag,    ReadRule::IfPresent, 15, 14, Edited::ByOptions},
    SettingRow{"alpha",        "Popup_alpha_val", "popup_alpha_val", &TClockSettings::popup_alpha_val, StoredKind::Integer, ReadRule::IfPresent, 16, 15, Edited::ByOptions, "popup_alpha_val"},
    SettingRow{"alpha",        "clock_alpha_en",  "clock_alpha_en",  &TClockSettings::clock_alpha_en,  StoredKind::Flag,    ReadRule::IfPresent, 17, 16, Edited::No},
    SettingRow{"alpha",        "clock_alpha_val", "clock_alpha_val", &TClockSettings::clock_alpha_val, StoredKind::Integer, ReadRule::IfPresent, 18, 17, Edited::No},
    SettingRow{"TNA_icon",     "TNA_icon",        "TNA_icon",        &TClockSettings::TNA_icon,        StoredKind::Flag,    ReadRule::Required, 19,  1, Edited::ByOptions},
    SettingRow{"sound",        "play_sound",      "play_sound",      &TClockSettings::play_sound,      StoredKind::Flag,    ReadRule::Required, 20, 18, Edited::ByOptions},
    SettingRow{"debug",        "debg_mode",       "",                &TClockSettings::debg_mode,       StoredKind::Flag,    ReadRule::Required, 21,  0, Edited::ByOptions},
    SettingRow{"popup_display", "popup_display",  "popup_display",   &TClockSettings::popup_display,   StoredKind::Integer, ReadRule::IfPresent, 22, 19, Edited::ByOptions},
    SettingRow{"correction",   "folded_offset",   "folded_offset",   &TClockSettings::folded_offset,   StoredKind::Integer, ReadRule::IfPresent, 23, 20, Edited::No},
    // Where the player left each dialog and tool window ("x,y"); files from before lack them.
    SettingRow{"windows",      "options",         "",                &TClockSettings::options_pos,     StoredKind::Text,    ReadRule::IfPresent, 24,  0, Edited::No},
    SettingRow{"windows",      "apcalc",          "",                &TClockSettings::apcalc_pos,      StoredKind::Text,    ReadRule::IfPresent, 25,  0, Edited::No},
    SettingRow{"windows",      "fundparser",      "",                &TClockSettings::fundparser_pos,  StoredKind::Text,    ReadRule::IfPresent, 26,  0, Edited::No},
    SettingRow{"windows",      "cloakcalc",       "",                &TClockSettings::cloakcalc_pos,   StoredKind::Text,    ReadRule::IfPresent, 27,  0, Edited::No},
    SettingRow{"windows",      "overskill",       "",                &TClockSettings::overskill_pos,   StoredKind::Text,    ReadRule::IfPresent, 28,  0, Edited::No},
    SettingRow{"windows",      "clocksync",       "",                &TClockSettings::clocksync_pos,   StoredKind::Text,    ReadRule::IfPresent, 29,  0, Edited::No},
};
// clang-format on

/// The first fault of a schema ("" when none): a kind that does not suit its member, a load or
/// log rank used twice, or a group whose rows are not loaded one after another.
constexpr std::string_view schemaFault(SettingsSchema schema) {
    for (const SettingRow& row : schema) {
        const bool suits = std::visit(
            [&]<class M>(M) {
                if constexpr (std::is_same_v<M, BarValue>)
                    return row.kind == StoredKind::Integer;
                else if constexpr (std::is_same_v<M, bool TClockSettings::*>)
                    return row.kind == StoredKind::Flag;
                else if constexpr (std::is_same_v<M, ColourValue TClockSettings::*>)
                    return row.kind == StoredKind::Colour;
                else if constexpr (std::is_same_v<M, std::string TClockSettings::*>)
                    return row.kind == StoredKind::Text;
                else
                    return row.kind == StoredKind::Integer || row.kind == StoredKind::Bits;
            },
            row.member);
        if (!suits)
            return "a kind does not suit its member";
        if (row.loadRank <= 0 || row.logRank < 0 || (row.logRank == 0) != row.logLabel.empty())
            return "a rank is out of range or a logged row has no label";
        for (const SettingRow& other : schema) {
            if (&other == &row)
                continue;
            if (other.loadRank == row.loadRank ||
                (row.logRank != 0 && other.logRank == row.logRank))
                return "a rank is used twice";
            if (other.group != row.group)
                continue;
            for (const SettingRow& between : schema)
                if (between.group != row.group && between.loadRank > row.loadRank &&
                    between.loadRank < other.loadRank)
                    return "a group's rows are not loaded together";
        }
    }
    return "";
}
static_assert(schemaFault(kSettingsSchema).empty());

/// The rows in load order and in the settings dump's order (logged rows only).
std::vector<const SettingRow*> loadOrder(SettingsSchema schema);
std::vector<const SettingRow*> logOrder(SettingsSchema schema);

/// Whether the row's value is held by the bar (position, mode) rather than the record.
bool heldByBar(const SettingRow& row);

/// Writes every row in stored order, each after opening (creating) its group's key; the store is
/// left open. Raises StoreError when a key cannot be created or a write fails.
void writeSettings(SettingsStore& store, const BarWindowPort& bar, const TClockSettings& settings,
                   SettingsSchema schema = kSettingsSchema);

/// Reads a record row's value from the current key by its rule; raises StoreError as the store
/// does. Rows held by the bar are the caller's.
void readSetting(SettingsStore& store, const SettingRow& row, TClockSettings& settings);

/// The name the load asks the store for.
inline std::string_view readName(const SettingRow& row) {
    return row.readName.empty() ? row.name : row.readName;
}

/// The row's value as the settings dump shows it.
std::string settingText(const SettingRow& row, const TClockSettings& settings,
                        const BarWindowPort& bar);

/// Copies into `to` every setting the options dialog edits, and nothing else.
void copyEditedSettings(const TClockSettings& from, TClockSettings& to,
                        SettingsSchema schema = kSettingsSchema);

/// x as exactly eight upper-case hexadecimal digits (two's complement for negatives).
std::string hex8(std::uint32_t x);

/// A flag as the settings dump writes it: "-1" when true, "0" when false.
std::string flagText(bool flag);

/// The full key path of a group.
std::string groupKeyPath(std::string_view group);

} // namespace dudi
