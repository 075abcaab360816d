#pragma once
// The freedesktop desktop entry that starts the program with the user's session.

#include <string>
#include <string_view>

namespace dudi {

/// The file name of the entry in the session's autostart folder.
inline constexpr const char* kAutostartFileName = "dudiraridav.desktop";

/// A program path as the one argument of an Exec line: quoted, with the characters that the
/// quoting and the file's own escapes reserve escaped, so any path starts the same program.
std::string desktopExecArgument(std::string_view programPath);

/// The whole entry, starting the program at programPath.
std::string autostartDesktopEntry(std::string_view programPath);

} // namespace dudi
