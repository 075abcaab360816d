/*
 * Maps each InputFault to the words shown for it by a linear search through a small table,
 * returning an empty view for a value not listed there.
 */
#include "core/InputFault.h"

#include <array>
#include <utility>

namespace dudi {
namespace {

constexpr std::array kFaultTexts{
    std::pair{InputFault::Empty, std::string_view("empty")},
    std::pair{InputFault::NotWholeNumber, std::string_view("not a whole number")},
    std::pair{InputFault::NotANumber, std::string_view("not a number")},
    std::pair{InputFault::TooLarge, std::string_view("too large")},
};

} // namespace

std::string_view inputFaultText(InputFault fault) {
    for (const auto& [f, text] : kFaultTexts)
        if (f == fault)
            return text;
    return {};
}

} // namespace dudi
