#pragma once
// The web links of the bar's three menus, read from a small tab-separated text:
//   menu <TAB> group <TAB> caption <TAB> address [<TAB> picture]
// menu is "news", "tools" or "alliances"; the tools menu groups its links as "site", "maps"
// and "utilities"; the other menus use "-". Blank lines and lines starting with '#' are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace dudi {

enum class LinkMenu { News, Tools, Alliances };

struct MenuLink {
    LinkMenu menu;
    std::string group;
    std::string caption;
    std::string address;
    std::string picture; // resource name of the entry's picture, may be empty
};

struct MenuLinksFile {
    std::vector<MenuLink> links;
    std::vector<std::string> problems; // one text per line that was left out, with its number
};

/// Every line that reads as a link of a menu and one of its groups; the others are listed as
/// "line N: reason".
MenuLinksFile parseMenuLinks(std::string_view text);

/// The user's links in the menus the user's file fills, the built-in links in the others;
/// the problems of both, the user's first.
MenuLinksFile mergeMenuLinks(const MenuLinksFile& builtIn, const MenuLinksFile& user);

/// Only http and https addresses are opened: a link file is data, never a way to start a
/// program or open a local file.
bool isWebAddress(std::string_view address);

/// The links of one menu and group, in file order.
std::vector<MenuLink> linksOf(const MenuLinksFile& file, LinkMenu menu, std::string_view group);

} // namespace dudi
