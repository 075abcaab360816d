#include "core/RegistryModel.h"

#include <algorithm>

#include "core/AppError.h"

namespace dudi {

std::string foldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::optional<std::string> RegistryModel::normalizedPath(std::string_view keyPath) {
    if (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    if (keyPath.empty())
        return std::string();
    if (keyPath.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return std::nullopt;
    // "a\\b" or a trailing "\" names a key without a name.
    if (keyPath.back() == '\\' || keyPath.front() == '\\' ||
        keyPath.find("\\\\") != std::string_view::npos)
        return std::nullopt;
    return std::string(keyPath);
}

void RegistryModel::addKey(std::string_view keyPath) {
    const auto path = normalizedPath(keyPath);
    if (!path)
        throw StoreError("Invalid key path '" + std::string(keyPath) + "'");
    std::string folded = foldCase(*path);
    if (m_index.contains(folded))
        return;
    m_index.emplace(folded, m_keys.size());
    m_keys.push_back(RegKey{*path, {}});
    // The key and every key above it now exist.
    for (;;) {
        m_present.insert(folded);
        const auto cut = folded.rfind('\\');
        if (cut == std::string::npos)
            break;
        folded.resize(cut);
    }
    m_present.insert(std::string());
}

const RegKey* RegistryModel::findKey(const std::string& foldedPath) const {
    const auto it = m_index.find(foldedPath);
    return it == m_index.end() ? nullptr : &m_keys[it->second];
}

bool RegistryModel::hasKey(std::string_view keyPath) const {
    const auto path = normalizedPath(keyPath);
    // The root always exists, as HKEY_CURRENT_USER does.
    return path && (path->empty() || m_present.contains(foldCase(*path)));
}

const RegValue* RegistryModel::value(std::string_view keyPath, std::string_view name) const {
    const auto path = normalizedPath(keyPath);
    if (!path)
        return nullptr;
    const RegKey* key = findKey(foldCase(*path));
    if (!key)
        return nullptr;
    const std::string folded = foldCase(name);
    const auto it = std::find_if(key->values.begin(), key->values.end(),
                                 [&](const RegValue& v) { return foldCase(v.name) == folded; });
    return it == key->values.end() ? nullptr : &*it;
}

RegValue& RegistryModel::slot(std::string_view keyPath, std::string_view name) {
    addKey(keyPath);
    RegKey& key = m_keys[m_index.at(foldCase(*normalizedPath(keyPath)))];
    const std::string folded = foldCase(name);
    const auto it = std::find_if(key.values.begin(), key.values.end(),
                                 [&](const RegValue& v) { return foldCase(v.name) == folded; });
    if (it != key.values.end())
        return *it;
    key.values.push_back(RegValue{std::string(name), RegValueKind::Text, 0, {}});
    return key.values.back();
}

void RegistryModel::setInteger(std::string_view keyPath, std::string_view name,
                               std::int32_t value) {
    RegValue& v = slot(keyPath, name);
    v.kind = RegValueKind::Integer;
    v.integer = value;
    v.data.clear();
}

void RegistryModel::setText(std::string_view keyPath, std::string_view name,
                            std::string_view value) {
    RegValue& v = slot(keyPath, name);
    v.kind = RegValueKind::Text;
    v.integer = 0;
    v.data = value;
}

void RegistryModel::setOther(std::string_view keyPath, std::string_view name,
                             std::string_view rawValue) {
    RegValue& v = slot(keyPath, name);
    v.kind = RegValueKind::Other;
    v.integer = 0;
    v.data = rawValue;
}

std::optional<std::int32_t> RegistryModel::integer(std::string_view keyPath,
                                                   std::string_view name) const {
    const RegValue* v = value(keyPath, name);
    if (!v || v->kind != RegValueKind::Integer)
        return std::nullopt;
    return v->integer;
}

std::optional<std::string> RegistryModel::text(std::string_view keyPath,
                                               std::string_view name) const {
    const RegValue* v = value(keyPath, name);
    if (!v || v->kind != RegValueKind::Text)
        return std::nullopt;
    return v->data;
}

} // namespace dudi
