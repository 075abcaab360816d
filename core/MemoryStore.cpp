/*
 * Carries out the store operations on a shared RegistryModel while holding at most one open key
 * path. openKey normalizes the path, may create the key, and remembers it. Every later read and
 * write looks the key up through currentKey, which raises StoreError when none is open. A write
 * and a key created by openKey both set the written flag.
 */
#include "core/MemoryStore.h"

#include "core/AppError.h"

namespace dudi {

bool MemoryStore::keyExists(std::string_view keyPath) {
    return m_model.hasKey(keyPath);
}

bool MemoryStore::openKey(std::string_view keyPath, bool canCreate) {
    // The old key is dropped first, so a failed open leaves no current key instead of the previous
    // one.
    closeKey();
    auto path = RegistryModel::normalizedPath(keyPath);
    if (!path)
        return false;
    if (!m_model.hasKey(*path)) {
        if (!canCreate)
            return false;
        m_model.addKey(*path);
        m_written = true;
    }
    // The normalized form, not the caller's text, is what later reads and writes look up.
    m_current = std::move(*path);
    return true;
}

const std::string& MemoryStore::currentKey(std::string_view name) const {
    if (!m_current)
        throw StoreError("No key is open for '" + std::string(name) + "'");
    return *m_current;
}

bool MemoryStore::valueExists(std::string_view name) {
    return m_current && m_model.value(*m_current, name) != nullptr;
}

std::int32_t MemoryStore::readInteger(std::string_view name) {
    const RegValue* v = m_model.value(currentKey(name), name);
    if (!v)
        throw StoreError("Failed to get data for '" + std::string(name) + "'");
    if (v->kind != RegValueKind::Integer)
        throw StoreError("Invalid data type for '" + std::string(name) + "'");
    return v->integer;
}

std::string MemoryStore::readString(std::string_view name) {
    const RegValue* v = m_model.value(currentKey(name), name);
    // A missing text value reads as an empty string, while a missing integer raises StoreError; a
    // value of the other kind raises in both.
    if (!v)
        return {};
    if (v->kind != RegValueKind::Text)
        throw StoreError("Invalid data type for '" + std::string(name) + "'");
    return v->data;
}

void MemoryStore::writeInteger(std::string_view name, std::int32_t value) {
    m_model.setInteger(currentKey(name), name, value);
    m_written = true;
}

void MemoryStore::writeString(std::string_view name, std::string_view value) {
    m_model.setText(currentKey(name), name, value);
    m_written = true;
}

} // namespace dudi
