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

} // namespace dudi
