#pragma once
// Where the menus' web links come from: the user's own file when there is one, else the
// list built into the program.

#include <string>

#include "core/MenuLinks.h"

namespace dudi {

/// $XDG_CONFIG_HOME/Brindlewick/menulinks.tsv (the folder of the settings file).
std::string userMenuLinksPath();

/// The user's file if it exists and holds at least one link, else the built-in list.
/// Problems of the file read (lines left out) are in the result.
MenuLinksFile loadMenuLinks();

} // namespace dudi
