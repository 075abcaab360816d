#include "core/RegistryModel.h"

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
    m_valueIndex.emplace_back();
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

const RegKey* RegistryModel::findKey(const std::string& foldedPath, std::size_t* position) const {
    const auto it = m_index.find(foldedPath);
    if (it == m_index.end())
        return nullptr;
    if (position)
        *position = it->second;
    return &m_keys[it->second];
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
    std::size_t at = 0;
    const RegKey* key = findKey(foldCase(*path), &at);
    if (!key)
        return nullptr;
    const auto& names = m_valueIndex[at];
    const auto it = names.find(foldCase(name));
    return it == names.end() ? nullptr : &key->values[it->second];
}

RegValue& RegistryModel::slot(std::string_view keyPath, std::string_view name) {
    addKey(keyPath);
    const std::size_t at = m_index.at(foldCase(*normalizedPath(keyPath)));
    RegKey& key = m_keys[at];
    const auto [it, added] = m_valueIndex[at].try_emplace(foldCase(name), key.values.size());
    if (added)
        key.values.push_back(RegValue{std::string(name), RegValueKind::Text, 0, {}});
    return key.values[it->second];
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
