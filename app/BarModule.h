#pragma once
// The plain C interface of the clock bar's module. The program itself links QtCore alone and
// answers its command line (a fund table for a script, --help) without mapping a graphical
// library; all that the bar needs (Qt Gui and Widgets, the desktop's services) comes with this
// module, loaded when the bar is to start. No C++ exception or type crosses this boundary.

extern "C" {

/// Runs the clock bar with the program's arguments until it has closed; returns the program's
/// exit status. The program's own application object has ended before.
using DudiBarMainFn = int (*)(int argc, char* argv[]);

} // extern "C"

namespace dudi {

inline constexpr const char* kBarModuleName = "dudi_bar";
inline constexpr const char* kBarMainName = "dudi_bar_main";

} // namespace dudi
