#pragma once
// The icon in the desktop's notification area and its clicks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/TrayContent.h"

namespace dudi {

/// The mouse actions over the icon that the bar tells apart.
enum class TrayClick { LeftButtonUp, RightButtonUp, Other };

/// One notification-area icon. There is never more than one: add() while registered
/// replaces the shown picture and tip rather than adding a second icon.
class TrayService {
public:
    using ClickHandler = std::function<void(TrayClick)>;

    TrayService() = default;
    TrayService(const TrayService&) = delete;
    TrayService& operator=(const TrayService&) = delete;
    virtual ~TrayService() = default;

    /// Whether the desktop has a notification area to put the icon in now.
    virtual bool isAvailable() const = 0;
    /// Registers the icon with its tip. Raises PlatformError when the picture cannot be loaded.
    virtual void add(const std::string& tip, TrayIcon icon) = 0;
    /// Changes picture and tip of the registered icon; without one it has no effect.
    virtual void change(const std::string& tip, TrayIcon icon) = 0;
    /// Removes the icon; harmless when none is registered.
    virtual void remove() = 0;
    virtual bool isRegistered() const = 0;

    /// Who hears the clicks on the icon; an empty handler stops listening.
    void setClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

protected:
    void clicked(TrayClick click) const {
        if (m_onClick)
            m_onClick(click);
    }

private:
    ClickHandler m_onClick;
};

} // namespace dudi
