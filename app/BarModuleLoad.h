#pragma once
// Finding the clock bar's module, for the program that starts the bar.

#include <QLibrary>

#include "app/BarModule.h"

namespace dudi {

/// Loads the clock bar's module into module, from beside the program or from the program's
/// module folder, and returns its entry. When the module is missing, cannot be loaded or is not
/// the program's, says so in one line on standard error and returns null.
/// Needs the application object (for the program's folder).
DudiBarMainFn loadBarModule(QLibrary& module);

} // namespace dudi
