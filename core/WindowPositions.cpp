/*
 * Copies the dialog position texts between TClockSettings and one settings group, reaching each
 * field through the member pointer of its kWindowPositions entry.
 */
#include "core/WindowPositions.h"

#include "core/AppError.h"
#include "core/SettingsStore.h"

namespace dudi {
namespace {

std::string groupPath() {
    return std::string(kSettingsRoot) + std::string(kWindowPositionsGroup);
}

} // namespace

void writeWindowPositions(SettingsStore& store, const TClockSettings& settings) {
    if (!store.openKey(groupPath(), true))
        throw StoreError("cannot create key " + groupPath());
    for (const StoredWindowPosition& entry : kWindowPositions)
        store.writeString(entry.name, settings.*entry.member);
}

void readWindowPositions(SettingsStore& store, TClockSettings& settings) {
    // With no group at all, every position stays as it was.
    if (!store.keyExists(groupPath()))
        return;
    if (!store.openKey(groupPath(), true))
        throw StoreError("cannot open key " + groupPath());
    // An absent value likewise keeps that field's current text.
    for (const StoredWindowPosition& entry : kWindowPositions)
        if (store.valueExists(entry.name))
            settings.*entry.member = store.readString(entry.name);
}

} // namespace dudi
