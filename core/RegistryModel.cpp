/*
 * Holds settings keys in memory. m_keys keeps the keys in creation order, and m_index finds a
 * key's position from its case-folded path. m_valueIndex, parallel to m_keys, finds a value's
 * position from its folded name. m_tree records every key and each ancestor, so hasKey also sees
 * keys that only hold others. Each setter goes through addKey, which keeps these structures in
 * step, then through slot, which finds or appends the value. Paths pass through normalizedPath
 * before any lookup.
 */
#include "core/RegistryModel.h"

#include "core/AppError.h"

namespace dudi {

// Only ASCII A–Z change; every other byte, including UTF-8 sequences, compares exactly.
std::string foldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::optional<std::string> RegistryModel::normalizedPath(std::string_view keyPath) {
    // Only one leading backslash is removed, so "\\a" still starts with one and is refused below.
    // An empty path and a lone "\" both give the root, "".
    if (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    if (keyPath.empty())
        return std::string();
    // The three-character view includes the NUL, which a plain literal would cut off at.
    if (keyPath.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return std::nullopt;
    // "a\\b" or a trailing "\" names a key without a name.
    if (keyPath.back() == '\\' || keyPath.front() == '\\' ||
        keyPath.find("\\\\") != std::string_view::npos)
        return std::nullopt;
    return std::string(keyPath);
}

std::size_t RegistryModel::TreeEdgeHash::operator()(const TreeEdge& edge) const noexcept {
    // The parent is multiplied before the XOR so that equal names under different parents usually
    // hash apart.
    return std::hash<std::string>{}(edge.name) ^ (edge.parent * 0x9E3779B97F4A7C15ull);
}

std::size_t RegistryModel::addKey(std::string_view keyPath) {
    const auto path = normalizedPath(keyPath);
    if (!path)
        throw StoreError("Invalid key path '" + std::string(keyPath) + "'");
    std::string folded = foldCase(*path);
    // An existing key keeps its first spelling and its position.
    if (const auto it = m_index.find(folded); it != m_index.end())
        return it->second;
    const std::size_t position = m_keys.size();
    addAncestors(folded);
    m_index.emplace(std::move(folded), position);
    m_keys.push_back(RegKey{*path, {}});
    // One value index is added per new key, keeping m_valueIndex as long as m_keys so that a
    // position indexes both.
    m_valueIndex.emplace_back();
    return position;
}

void RegistryModel::addAncestors(std::string_view foldedPath) {
    // The key and every key above it now exist.
    std::size_t node = 0;
    while (!foldedPath.empty()) {
        const auto cut = foldedPath.find('\\');
        TreeEdge edge{node, std::string(foldedPath.substr(0, cut))};
        // try_emplace leaves an existing edge's node alone. A new edge gets size + 1, the next
        // free number, since the root is 0 and each edge adds one node. E.g. "a\b" adds (0,"a")→1
        // and (1,"b")→2, and "a\c" then reuses 1 and adds (1,"c")→3.
        node = m_tree.try_emplace(std::move(edge), m_tree.size() + 1).first->second;
        foldedPath.remove_prefix(cut == std::string_view::npos ? foldedPath.size() : cut + 1);
    }
}

// Only keys from addKey have a position. After addKey("a\\b"), hasKey("A") is true, yet
// keyPosition("a") gives nothing.
std::optional<std::size_t> RegistryModel::keyPosition(std::string_view keyPath) const {
    const auto path = normalizedPath(keyPath);
    std::size_t at = 0;
    if (!path || !findKey(foldCase(*path), &at))
        return std::nullopt;
    return at;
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
    if (!path)
        return false;
    // The root always exists, as HKEY_CURRENT_USER does.
    if (path->empty())
        return true;
    const std::string folded = foldCase(*path);
    std::string_view rest = folded;
    std::size_t node = 0;
    // Walks one tree edge per path part from the root; any missing edge means the key does not
    // exist.
    while (!rest.empty()) {
        const auto cut = rest.find('\\');
        const auto it = m_tree.find(TreeEdge{node, std::string(rest.substr(0, cut))});
        if (it == m_tree.end())
            return false;
        node = it->second;
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    }
    return true;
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
    // The pointer points into the key's values vector, so adding a value to that key may
    // invalidate it.
    return it == names.end() ? nullptr : &key->values[it->second];
}

RegValue& RegistryModel::slot(std::size_t key, std::string_view name) {
    RegKey& owner = m_keys.at(key);
    // The index is offered the position the value would take if added; an existing name keeps its
    // slot and first spelling. m_keys.at throws std::out_of_range for a position that did not come
    // from addKey.
    const auto [it, added] = m_valueIndex[key].try_emplace(foldCase(name), owner.values.size());
    if (added)
        owner.values.push_back(RegValue{std::string(name), RegValueKind::Text, 0, {}});
    return owner.values[it->second];
}

void RegistryModel::setValueAt(std::size_t key, RegValue value) {
    // The slot keeps its name; only kind, integer and data are taken from value.
    RegValue& v = slot(key, value.name);
    v.kind = value.kind;
    v.integer = value.integer;
    v.data = std::move(value.data);
}

void RegistryModel::setInteger(std::string_view keyPath, std::string_view name,
                               std::int32_t value) {
    RegValue& v = slot(addKey(keyPath), name);
    v.kind = RegValueKind::Integer;
    v.integer = value;
    // Clearing data here, and zeroing integer in the other setters, leaves nothing of the previous
    // kind behind, so model equality depends only on current values.
    v.data.clear();
}

void RegistryModel::setText(std::string_view keyPath, std::string_view name,
                            std::string_view value) {
    RegValue& v = slot(addKey(keyPath), name);
    v.kind = RegValueKind::Text;
    v.integer = 0;
    v.data = value;
}

void RegistryModel::setOther(std::string_view keyPath, std::string_view name,
                             std::string_view rawValue) {
    RegValue& v = slot(addKey(keyPath), name);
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
