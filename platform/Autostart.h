#pragma once
// Starting the program with the user's desktop session.

#include <memory>
#include <string>

namespace dudi {

class Autostart {
public:
    Autostart() = default;
    Autostart(const Autostart&) = delete;
    Autostart& operator=(const Autostart&) = delete;
    virtual ~Autostart() = default;

    /// Whether the session starts the program, as the system has it now.
    virtual bool isEnabled() const = 0;
    /// Registers the program with the session or takes it off. Raises PlatformError when the
    /// system refuses.
    virtual void setEnabled(bool enabled) = 0;
};

/// This system's way to start programPath at login: a desktop entry in the XDG autostart
/// folder, or the Run key of the user's registry on Windows.
std::unique_ptr<Autostart> makeSessionAutostart(const std::string& programPath);

} // namespace dudi
