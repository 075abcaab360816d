#pragma once
// The REGEDIT4 text that holds the settings where there is no registry: the form Windows'
// registry editor imports, limited to keys below HKEY_CURRENT_USER.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/RegistryModel.h"

namespace dudi {

struct RegParseResult {
    RegistryModel model;
    /// 1-based line of the first problem, 0 when the whole text was read.
    std::size_t failureLine = 0;
    std::string failureReason;

    bool ok() const { return failureLine == 0; }
};

/// Reads the text (UTF-8, CRLF or LF line ends, an optional byte order mark). Values of other
/// types than dword and string are kept in their written form; a text that does not follow
/// the syntax gives the line and the reason instead of a model.
RegParseResult parseRegFile(std::string_view text);

/// The text of the model with CRLF line ends: keys and values in creation order, integers as
/// dword with lower-case digits, texts quoted with \\, \", \n and \r escaped.
/// Raises StoreError for a value of another type whose written form is not well formed.
std::string writeRegFile(const RegistryModel& model);

} // namespace dudi
