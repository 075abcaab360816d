#pragma once
// The program's command line: what it can do without a display, before any window exists.

#include <optional>

namespace dudi {

/// Runs what the command line of the application object asks for that needs no display
/// (--help, --version, --funds) and returns the exit status; nullopt when the clock bar is to
/// start. An option it does not know, or an argument it does not take, prints the usage on
/// standard error and gives status 2; Qt's own options (-platform, -style, ...) are known and
/// left to the clock bar's application.
std::optional<int> runWithoutDisplay();

} // namespace dudi
