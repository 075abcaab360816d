#pragma once
// The program's command line: what it can do without a display, before any window exists.

#include <optional>

namespace dudi {

/// Runs what the command line asks for that needs no display (--help, --version, --funds) and
/// returns the exit status; nullopt when the clock bar is to start. An option it does not know, or
/// an argument it does not take, prints the usage on standard error and gives status 2; Qt's own
/// options (-platform, -style, ...) are known and left to the application.
std::optional<int> runWithoutDisplay(int argc, char* argv[]);

/// Held while the application opens its display. When Qt cannot open one, the program ends
/// with one line on standard error and status 1 instead of Qt's abort; Qt's messages of that
/// moment are held back meanwhile and passed on once the display is open.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};

} // namespace dudi
