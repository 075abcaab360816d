/*
 * Reads, writes, displays and copies TClockSettings from a schema of SettingRow entries. Each row
 * points either at a settings member or at a BarValue held by the bar window. std::visit with the
 * Overloaded helper picks the handling for each member type. writeSettings walks the rows in order
 * and opens a store key per group. readSetting handles a single row, so its caller chooses the
 * order, which loadOrder and logOrder supply by rank.
 */
#include "core/SettingsSchema.h"

#include <algorithm>

#include "core/AppError.h"
#include "ports/BarWindowPort.h"
#include "ports/SettingsStore.h"

namespace dudi {
namespace {

// Rows with a rank of zero or below are left out. std::ranges::sort is not stable, so rows with
// equal ranks come in no set order.
std::vector<const SettingRow*> rowsBy(SettingsSchema schema, int SettingRow::*rank) {
    std::vector<const SettingRow*> rows;
    for (const SettingRow& row : schema)
        if (row.*rank > 0)
            rows.push_back(&row);
    std::ranges::sort(rows, {}, [rank](const SettingRow* row) { return row->*rank; });
    return rows;
}

// Mode, and any value not listed above, reads as 1 in bar mode and 0 otherwise.
std::int32_t barInteger(BarValue value, const BarWindowPort& bar) {
    switch (value) {
    case BarValue::Left:
        return bar.left();
    case BarValue::Top:
        return bar.top();
    case BarValue::Mode:
        break;
    }
    return bar.inBarMode() ? 1 : 0;
}

// Combines lambdas into one visitor whose call operator overloads all of theirs.
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Spelt out for compilers that do not deduce an aggregate's arguments yet.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::vector<const SettingRow*> loadOrder(SettingsSchema schema) {
    return rowsBy(schema, &SettingRow::loadRank);
}

std::vector<const SettingRow*> logOrder(SettingsSchema schema) {
    return rowsBy(schema, &SettingRow::logRank);
}

bool heldByBar(const SettingRow& row) {
    return std::holds_alternative<BarValue>(row.member);
}

std::string groupKeyPath(std::string_view group) {
    std::string path(kSettingsRoot);
    path += group;
    return path;
}

void writeSettings(SettingsStore& store, const BarWindowPort& bar, const TClockSettings& settings,
                   SettingsSchema schema) {
    std::string_view openGroup;
    for (const SettingRow& row : schema) {
        // A key is opened only when the group changes, and every row is written to the key opened
        // last; a group seen again later is simply opened again.
        if (row.group != openGroup) {
            const std::string path = groupKeyPath(row.group);
            if (!store.openKey(path, true))
                throw StoreError("cannot create key " + path);
            openGroup = row.group;
        }
        // Bar rows are written from the window's current state, not from settings, and bools are
        // stored as 1 or 0.
        std::visit(
            Overloaded{
                [&](BarValue v) { store.writeInteger(row.name, barInteger(v, bar)); },
                [&](std::int32_t TClockSettings::*m) { store.writeInteger(row.name, settings.*m); },
                [&](bool TClockSettings::*m) { store.writeInteger(row.name, settings.*m ? 1 : 0); },
                [&](ColourValue TClockSettings::*m) {
                    store.writeInteger(row.name, static_cast<std::int32_t>(settings.*m));
                },
                [&](std::string TClockSettings::*m) { store.writeString(row.name, settings.*m); },
            },
            row.member);
    }
}

void readSetting(SettingsStore& store, const SettingRow& row, TClockSettings& settings) {
    // The value is looked up under readName(row), while writeSettings writes under row.name.
    const std::string_view name = readName(row);
    // An IfPresent row keeps its current setting when the stored value is absent.
    if (row.read == ReadRule::IfPresent && !store.valueExists(name))
        return;
    // Bar rows are not read into settings. A bool is true only for a stored 1, as writeSettings
    // writes, so -1, the display form from flagText, reads as false.
    std::visit(Overloaded{
                   [](BarValue) {},
                   [&](std::int32_t TClockSettings::*m) { settings.*m = store.readInteger(name); },
                   [&](bool TClockSettings::*m) { settings.*m = store.readInteger(name) == 1; },
                   [&](ColourValue TClockSettings::*m) {
                       settings.*m = static_cast<ColourValue>(store.readInteger(name));
                   },
                   [&](std::string TClockSettings::*m) { settings.*m = store.readString(name); },
               },
               row.member);
}

std::string settingText(const SettingRow& row, const TClockSettings& settings,
                        const BarWindowPort& bar) {
    return std::visit(Overloaded{
                          [&](BarValue v) { return std::to_string(barInteger(v, bar)); },
                          [&](std::int32_t TClockSettings::*m) {
                              // Bits rows are shown as eight upper-case hex digits, e.g. 255 as
                              // 000000FF, and other integers in decimal.
                              return row.kind == StoredKind::Bits
                                         ? hex8(static_cast<std::uint32_t>(settings.*m))
                                         : std::to_string(settings.*m);
                          },
                          [&](bool TClockSettings::*m) { return flagText(settings.*m); },
                          [&](ColourValue TClockSettings::*m) { return hex8(settings.*m); },
                          [&](std::string TClockSettings::*m) { return settings.*m; },
                      },
                      row.member);
}

// The generic lambda covers every member-pointer type, while bar rows are skipped because the bar
// window holds them.
void copyEditedSettings(const TClockSettings& from, TClockSettings& to, SettingsSchema schema) {
    for (const SettingRow& row : schema)
        if (row.edited == Edited::ByOptions)
            std::visit(Overloaded{
                           [](BarValue) {},
                           [&](auto TClockSettings::*m) { to.*m = from.*m; },
                       },
                       row.member);
}

// Fills the text from its last digit, four bits at a time, so it is always eight upper-case
// digits: 0xABC gives 00000ABC.
std::string hex8(std::uint32_t x) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, x >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[x & 0xF];
    return text;
}

std::string flagText(bool flag) {
    // -1 is only the display form of true; the store itself holds 1.
    return flag ? "-1" : "0";
}

} // namespace dudi
