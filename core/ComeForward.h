#pragma once
// The request a later start sends the running bar over the one-instance line: come forward,
// with the launch's own tokens so that the desktop lets the bar take the focus.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dudi {

/// What the desktop gave this start to prove it was launched by the player; empty where it
/// gave nothing.
struct LaunchTokens {
    /// Wayland's xdg-activation token (XDG_ACTIVATION_TOKEN).
    std::string activationToken;
    /// X11's startup-notification id (DESKTOP_STARTUP_ID).
    std::string startupId;

    bool empty() const { return activationToken.empty() && startupId.empty(); }
    bool operator==(const LaunchTokens&) const = default;
};

/// No request is longer, its line end included; a longer one is not read to its end.
inline constexpr std::size_t kLongestComeForwardRequest = 2048;

/// One line: "come-forward", then each token there is as " name=value" with the value
/// percent-encoded, then "\n". Without tokens it is the bare line that earlier versions send
/// and understand; tokens that would make the line too long are left out.
std::string comeForwardRequest(const LaunchTokens& tokens);

/// The tokens of a request line (its "\n" included); nothing when the line is no request.
/// Fields it does not know are passed over, so that a later version may add some.
std::optional<LaunchTokens> readComeForwardRequest(std::string_view line);

/// The X server time at which the launch happened, from the "_TIME" part that startup ids
/// end with; nothing when the id carries none.
std::optional<std::uint32_t> startupIdTime(std::string_view startupId);

} // namespace dudi
