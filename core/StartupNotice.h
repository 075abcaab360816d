#pragma once
// X11 startup notification: the message that ends a launch's feedback (the busy pointer, a
// task bar's "starting" entry), as the desktop reads it off the root window.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dudi {

/// The bytes one X client message carries.
inline constexpr std::size_t kStartupChunk = 20;

/// "remove: ID=" with the id quoted, backslash before each quote and backslash in it.
std::string startupRemoveMessage(std::string_view startupId);

/// The message cut into client-message payloads: its bytes and a closing zero byte, the last
/// payload filled with zeros. The first goes as _NET_STARTUP_INFO_BEGIN, the rest as
/// _NET_STARTUP_INFO.
std::vector<std::array<char, kStartupChunk>> startupMessageChunks(std::string_view message);

} // namespace dudi
