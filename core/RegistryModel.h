#pragma once
// The settings store held in memory: keys under HKEY_CURRENT_USER, each with typed values,
// in the order they were first created so that a written file comes out the same every time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dudi {

enum class RegValueKind { Integer, Text, Other };

struct RegValue {
    std::string name;
    RegValueKind kind = RegValueKind::Text;
    std::int32_t integer = 0;
    /// The text of a Text value, or for Other the stored form after "=" (e.g. "hex:01,02").
    std::string data;

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

struct RegKey {
    /// Path below HKEY_CURRENT_USER without a leading "\", spelled as first created.
    std::string path;
    std::vector<RegValue> values;

    friend bool operator==(const RegKey&, const RegKey&) = default;
};

/// Key paths are relative to HKEY_CURRENT_USER; a leading "\" is optional; key and value
/// names match without case (ASCII letters), and a replaced value keeps its first spelling.
/// A key also exists when it only holds other keys, as in the registry.
class RegistryModel {
public:
    /// The path without its leading "\", or nothing when it has an empty part or a line
    /// break (such a key could not be stored).
    static std::optional<std::string> normalizedPath(std::string_view keyPath);

    /// Creates an empty key unless it exists and gives its position in keys(); raises
    /// StoreError for an invalid path.
    std::size_t addKey(std::string_view keyPath);
    /// The position in keys() of a key created explicitly.
    std::optional<std::size_t> keyPosition(std::string_view keyPath) const;
    /// Sets a value of the key at that position (from addKey) without spelling its path
    /// again: a reader of a deep key with many values must not pay the path per value.
    /// Replaces a value of the same name of any type, keeping the first spelling.
    void setValueAt(std::size_t key, RegValue value);
    /// These create the key when needed and replace a value of the same name of any type.
    void setInteger(std::string_view keyPath, std::string_view name, std::int32_t value);
    void setText(std::string_view keyPath, std::string_view name, std::string_view value);
    void setOther(std::string_view keyPath, std::string_view name, std::string_view rawValue);

    bool hasKey(std::string_view keyPath) const;
    const RegValue* value(std::string_view keyPath, std::string_view name) const;
    /// Nothing when absent or not an integer value.
    std::optional<std::int32_t> integer(std::string_view keyPath, std::string_view name) const;
    /// Nothing when absent or not a text value.
    std::optional<std::string> text(std::string_view keyPath, std::string_view name) const;

    /// Keys that were created explicitly, in creation order, values in creation order.
    const std::vector<RegKey>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }

    friend bool operator==(const RegistryModel& a, const RegistryModel& b) {
        return a.m_keys == b.m_keys;
    }

private:
    RegValue& slot(std::size_t key, std::string_view name);
    const RegKey* findKey(const std::string& foldedPath, std::size_t* position = nullptr) const;
    void addAncestors(std::string_view foldedPath);

    std::vector<RegKey> m_keys;
    std::unordered_map<std::string, std::size_t> m_index; // folded path -> position in m_keys
    // Per key, folded value name -> position in its values: a file of tens of thousands of
    // values must not cost a search per value.
    std::vector<std::unordered_map<std::string, std::size_t>> m_valueIndex;
    // The keys and every key above them as a tree of folded names: (parent node, name) ->
    // node, the root being node 0. Each level of a key costs its own name once, so a key
    // nested tens of thousands deep costs what its line does, not the sum of its prefixes.
    struct TreeEdge {
        std::size_t parent = 0;
        std::string name;
        friend bool operator==(const TreeEdge&, const TreeEdge&) = default;
    };
    struct TreeEdgeHash {
        std::size_t operator()(const TreeEdge& edge) const noexcept;
    };
    std::unordered_map<TreeEdge, std::size_t, TreeEdgeHash> m_tree;
};

/// ASCII letters folded to lower case, the comparison form of key and value names.
std::string foldCase(std::string_view text);

} // namespace dudi
