#include "core/DesktopEntry.h"

namespace dudi {
namespace {

// Inside a quoted Exec argument these stand behind a backslash.
constexpr std::string_view kQuotedReserved = "\"`$\\";

} // namespace

std::string desktopExecArgument(std::string_view programPath) {
    std::string quoted = "\"";
    for (const char c : programPath) {
        if (kQuotedReserved.find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The file's string escapes are read first, and "%" starts a field code of the Exec key.
    std::string value;
    for (const char c : quoted) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        case '%':
            value += "%%";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string autostartDesktopEntry(std::string_view programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Dudiraridav\n"
           "Comment=Clock bar for the game's server ticks\n"
           "Exec=" +
           desktopExecArgument(programPath) +
           "\n"
           "Icon=dudiraridav\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace dudi
