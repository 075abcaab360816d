#pragma once
// Why a number typed into a calculator could not be used, in the words shown to the player
// where the answer would stand.

#include <string_view>

namespace dudi {

enum class InputFault { Empty, NotWholeNumber, NotANumber, TooLarge };

/// "empty", "not a whole number", "not a number", "too large".
std::string_view inputFaultText(InputFault fault);

} // namespace dudi
