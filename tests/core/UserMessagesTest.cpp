#include "ports/UserMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace dudi {
namespace {

// Three callbacks of one signature that must never stand in for each other: handing the notice
// where the error box is expected does not compile.
static_assert(!std::is_convertible_v<ShowNotice, ShowError>);
static_assert(!std::is_convertible_v<PrintError, ShowError>);
static_assert(!std::is_convertible_v<ShowError, ShowNotice>);
static_assert(!std::is_convertible_v<PrintError, ShowNotice>);
static_assert(!std::is_convertible_v<ShowError, PrintError>);
static_assert(!std::is_convertible_v<ShowNotice, PrintError>);
// None can be left out of a set of services: there is no empty one.
static_assert(!std::is_default_constructible_v<ShowError>);
static_assert(!std::is_default_constructible_v<ShowNotice>);
static_assert(!std::is_default_constructible_v<PrintError>);

TEST(UserMessages, ACallbackHandsTheTextOn) {
    std::string heard;
    const ShowError show = [&heard](const std::string& text) { heard = text; };
    show("disk full");
    EXPECT_EQ(heard, "disk full");
}

} // namespace
} // namespace dudi
