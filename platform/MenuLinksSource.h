#pragma once
// Where the menus' web links come from: the list built into the program, menu by menu
// replaced by the user's own file.

#include <string>

#include "core/MenuLinks.h"

namespace dudi {

/// $XDG_CONFIG_HOME/Brindlewick/menulinks.tsv (the folder of the settings file).
std::string userMenuLinksPath();

/// The built-in list, with the links of each menu that the user's file fills replaced by the
/// user's. The lines of the user's file that were left out are in the result's problems,
/// each naming the file, the line and the reason.
MenuLinksFile loadMenuLinks();

} // namespace dudi
