#pragma once
// The REGEDIT4 text that holds the settings where there is no registry: the form Windows'
// registry editor imports, limited to keys below HKEY_CURRENT_USER.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/RegistryModel.h"

namespace dudi {

/// A line of the text that was not taken, with why.
struct RegLineProblem {
    std::size_t line = 0; // 1-based
    std::string reason;

    friend bool operator==(const RegLineProblem&, const RegLineProblem&) = default;
};

struct RegParseResult {
    /// Every key and value of the lines that read.
    RegistryModel model;
    /// The lines that did not read, in order.
    std::vector<RegLineProblem> problems;

    bool ok() const { return problems.empty(); }
    /// The line that set a value last, when it came from the text.
    std::optional<std::size_t> lineOf(std::string_view keyPath, std::string_view name) const;

private:
    friend RegParseResult parseRegFile(std::string_view text);
    std::unordered_map<std::string, std::size_t> m_valueLines; // folded "path\nname" -> line
};

/// Reads the text line by line, as the registry editor imports a file: either header
/// ("REGEDIT4", "Windows Registry Editor Version 5.00"), UTF-8 with or without a byte order
/// mark or UTF-16 LE with one, CRLF or LF line ends, names and type words in either letter
/// case, blanks around "=", dword with one to eight hex digits, hex(4) as a dword, byte lists
/// continued over lines. Every line that reads is taken; the others are listed with their
/// line number and reason. Values of other types than dword and string are kept in their
/// written form (the word "hex" in lower case, no blanks).
RegParseResult parseRegFile(std::string_view text);

/// The text of the model with CRLF line ends: keys and values in creation order, integers as
/// dword with lower-case digits, texts quoted with \\, \", \n and \r escaped.
/// Raises StoreError for a value of another type whose written form is not well formed.
std::string writeRegFile(const RegistryModel& model);

} // namespace dudi
