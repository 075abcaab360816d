#pragma once
// Where the program's log lines go.

#include <string_view>

namespace dudi {

/// Where log lines go: the bar's debug log in the program, a list in tests.
class Logger {
public:
    virtual ~Logger() = default;
    virtual void debuglog(std::string_view location, std::string_view message) noexcept = 0;
};

} // namespace dudi
