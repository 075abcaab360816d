/*
 * Parses the tab-separated link text into links and numbered problems, and merges a built-in file
 * with a user's file menu by menu. Each line is checked for menu, shape, group and address in that
 * order, and only the first failure is recorded. mergeMenuLinks and linksOf only select links that
 * are already parsed, and they keep their order.
 */
#include "core/MenuLinks.h"

#include <algorithm>
#include <optional>

namespace dudi {
namespace {

// Every tab starts a new field, so "a\t\tb" yields "a", "", "b", and a line with no tab yields a
// single field.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::optional<LinkMenu> menuNamed(std::string_view name) {
    if (name == "news")
        return LinkMenu::News;
    if (name == "tools")
        return LinkMenu::Tools;
    if (name == "alliances")
        return LinkMenu::Alliances;
    return std::nullopt;
}

// The groups each menu shows its links in.
bool isGroupOf(LinkMenu menu, std::string_view group) {
    if (menu == LinkMenu::Tools)
        return group == "site" || group == "maps" || group == "utilities";
    return group == "-";
}

// Only the text's ASCII capitals are lowered, so the prefix must already be in lowercase.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

// A scheme alone is not enough: at least one character must follow it, and no space, tab, CR or LF
// may appear anywhere in the address.
bool isWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (startsWithNoCase(address, scheme) && address.size() > scheme.size())
            return address.find_first_of(" \t\r\n") == std::string_view::npos;
    return false;
}

MenuLinksFile parseMenuLinks(std::string_view text) {
    MenuLinksFile file;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no newline is left, the rest of the text is taken, so a last line without a newline
        // is still parsed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines are counted too, so the numbers in problems match the text's own
        // line numbers.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto fields = splitTabs(line);
        // With fewer than four fields the menu name is not looked up, and the line gets the
        // general shape problem.
        const auto named = fields.size() >= 4 ? menuNamed(fields[0]) : std::nullopt;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (!named || fields.size() > 5 || fields[2].empty()) {
            file.problems.push_back(where + "expected menu, group, caption, address [, picture]");
            continue;
        }
        const LinkMenu menu = *named;
        if (!isGroupOf(menu, fields[1])) {
            file.problems.push_back(where + "no group " + std::string(fields[1]) + " in the " +
                                    std::string(fields[0]) + " menu");
            continue;
        }
        if (!isWebAddress(fields[3])) {
            file.problems.push_back(where + "not a web address: " + std::string(fields[3]));
            continue;
        }
        file.links.push_back({menu, std::string(fields[1]), std::string(fields[2]),
                              std::string(fields[3]),
                              fields.size() == 5 ? std::string(fields[4]) : std::string()});
    }
    return file;
}

MenuLinksFile mergeMenuLinks(const MenuLinksFile& builtIn, const MenuLinksFile& user) {
    MenuLinksFile merged;
    for (const LinkMenu menu : {LinkMenu::News, LinkMenu::Tools, LinkMenu::Alliances}) {
        const auto inMenu = [menu](const MenuLink& link) { return link.menu == menu; };
        // A menu comes wholly from one file: a single user link in a menu replaces all of that
        // menu's built-in links.
        const bool userFills = std::any_of(user.links.begin(), user.links.end(), inMenu);
        for (const MenuLink& link : (userFills ? user : builtIn).links)
            if (inMenu(link))
                merged.links.push_back(link);
    }
    merged.problems = user.problems;
    merged.problems.insert(merged.problems.end(), builtIn.problems.begin(), builtIn.problems.end());
    return merged;
}

std::vector<MenuLink> linksOf(const MenuLinksFile& file, LinkMenu menu, std::string_view group) {
    std::vector<MenuLink> out;
    for (const MenuLink& link : file.links)
        if (link.menu == menu && link.group == group)
            out.push_back(link);
    return out;
}

} // namespace dudi
