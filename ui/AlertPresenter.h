#pragma once
// The one place that decides how a tick alert is shown: the program's pop-up, a desktop
// notification, or both, as the settings and the desktop say.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/AlertDisplay.h"
#include "core/Alerts.h"
#include "core/ClockSettings.h"
#include "ports/PopupShower.h"

namespace dudi {

class DesktopNotifier;
class Logger;
class TForm3;

class AlertPresenter final : public PopupShower {
public:
    /// notifier may be null (the system has no notifications): every alert then shows in the
    /// pop-up. placesWindows: whether the window system lets the program place its windows.
    AlertPresenter(TForm3& popup, DesktopNotifier* notifier, const TClockSettings& settings,
                   bool placesWindows, Logger& log);

    void popup_show(int left, int top, const std::string& text, int index, int steps,
                    bool withSound) override;
    void popup_preview(const std::string& text, int index, const AlertLook& look) override;

    /// The choice in effect now.
    AlertDisplay display() const;

private:
    /// Shows the alert as the player chose: showOwnPopup shows the own pop-up, the rest is
    /// what a desktop notification carries.
    void present(const std::function<void()>& showOwnPopup, int left, int top,
                 const std::string& text, int index, int steps, bool withSound);
    void notify(int left, int top, const std::string& text, int index, int steps, bool withSound,
                bool popupShown);
    void fallBack(const std::string& why);

    TForm3& m_popup;
    DesktopNotifier* m_notifier;
    const TClockSettings& m_settings;
    bool m_placesWindows;
    Logger& m_log;
    // The notification each alert kind shows, replaced by the next band's; 0: none yet.
    std::array<std::uint32_t, kAlertKinds> m_noticeIds{};
    bool m_toldFallBack = false;
};

} // namespace dudi
