#pragma once
// Large settings in two generations, written by the saver child and checked by the test that
// kills it: every value differs between the generations.

#include <string>

#include "core/RegistryModel.h"
#include "ports/SettingsStore.h"

namespace dudi::testing_support {

inline RegistryModel saverSettings(int generation) {
    RegistryModel model;
    const std::string filler(96, static_cast<char>('a' + generation));
    for (int k = 0; k < 400; ++k) {
        const std::string key = "\\SOFTWARE\\Brindlewick\\dudiraridav\\group" + std::to_string(k);
        for (int v = 0; v < 12; ++v) {
            const std::string name = "value" + std::to_string(v);
            if (v % 2 == 0)
                model.setInteger(key, name, k * 1000 + v + generation * 7);
            else
                model.setText(key, name, filler + " \"" + std::to_string(generation) + "\\");
        }
    }
    return model;
}

/// Replays the model through the store operations, as the program's save does.
inline void writeThrough(const RegistryModel& model, SettingsStore& store) {
    for (const RegKey& key : model.keys()) {
        store.openKey("\\" + key.path, true);
        for (const RegValue& value : key.values) {
            if (value.kind == RegValueKind::Integer)
                store.writeInteger(value.name, value.integer);
            else
                store.writeString(value.name, value.data);
        }
        store.closeKey();
    }
}

} // namespace dudi::testing_support
