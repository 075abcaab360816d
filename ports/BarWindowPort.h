#pragma once
// What the start-up and close sequences need of the clock bar; the bar implements it.

#include <string>

namespace dudi {

class BarWindowPort {
public:
    BarWindowPort() = default;
    BarWindowPort(const BarWindowPort&) = delete;
    BarWindowPort& operator=(const BarWindowPort&) = delete;
    virtual ~BarWindowPort() = default;

    virtual int left() const = 0;
    virtual int top() const = 0;
    /// Moves the bar to a stored position (never negative). This is the only way a stored
    /// position reaches the window, so the bar can refuse one that lies on no screen.
    virtual void placeAt(int left, int top) = 0;
    /// Whether the bar is borderless (bar mode) rather than framed (window mode).
    virtual bool inBarMode() const = 0;
    /// The switch between window mode and bar mode.
    virtual void akttimeClick() = 0;
    /// Shows, places and colours the panels from the settings and sets the on-top flag.
    virtual void arrange_bar() = 0;
    /// Clears the bar's always-on-top flag, so the start-up mode switch is not refused.
    virtual void clearOnTopFlag() = 0;
    virtual void makeTopmost() = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    /// Arms all four tick alerts again.
    virtual void clearAlertStates() = 0;
};

} // namespace dudi
