#pragma once
// The program's command line: what it can do without a display, before any window exists.

#include <optional>

namespace dudi {

/// Runs what the command line asks for that needs no display (--help, --version, --funds) and
/// returns the exit status; nullopt when the clock bar is to start. Options it does not know (Qt's
/// own, such as -platform) are left to the application.
std::optional<int> runWithoutDisplay(int argc, char* argv[]);

} // namespace dudi
