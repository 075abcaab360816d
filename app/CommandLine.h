#pragma once
// The program's command line: what it can do without a display, before any window exists.

#include <optional>

namespace dudi {

/// Prints the fund table when the command line asks for it (and for no help or version) and
/// returns the exit status; nullopt for any other command line. Needs no application object:
/// a table printed from a script costs no more than reading the file.
std::optional<int> runFundCommand(int argc, char* argv[]);

/// Runs the rest of what the command line asks for that needs no display (--help, --version)
/// and returns the exit status; nullopt when the clock bar is to start. An option it does not
/// know, or an argument it does not take, prints the usage on standard error and gives status
/// 2; Qt's own options (-platform, -style, ...) are known and left to the clock bar's
/// application. Needs the application object, and comes after runFundCommand.
std::optional<int> runWithoutDisplay();

} // namespace dudi
