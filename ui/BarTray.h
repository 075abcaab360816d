#pragma once
// The bar's notification-area icon and its taskbar button.

#include <string>

#include <Qt>

#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/TrayContent.h"
#include "ports/TrayService.h"

class QWidget;

namespace dudi {

class BarWindow;

/// The tray routines of the clock bar. The bar owns one and forwards to it; it listens to the
/// icon's clicks itself and removes the icon when it goes.
class BarTray {
public:
    BarTray(BarWindow& window, TrayService& tray, Logger& log, const TClockSettings& settings);
    BarTray(const BarTray&) = delete;
    BarTray& operator=(const BarTray&) = delete;
    ~BarTray();

    /// Registers the icon (change false) or changes the registered one (change true).
    void showtnaicon(const std::string& tip, TrayIcon icon, bool change);
    void hideTNAicon();
    /// Brings icon and taskbar button in line with TNA_icon.
    void TNA_repaint();
    /// Gives the bar a taskbar button or takes it away, keeping it shown or hidden as it was.
    void set_visible_in_taskbar(bool visible);
    /// Left click brings the bar back, right click hides it.
    void Taskbarevent(TrayClick click);
    /// The tray part of the one-second cycle; does nothing while TNA_icon is off. A tray that
    /// was missing at the last repaint and is there now gets the icon first.
    void update(const TrayCountdowns& countdowns, int nearestAlarm);
    /// The bar's minimise button: into the tray when the icon is there, else minimised.
    void minimise();

    const TrayIconChoice& iconChoice() const { return m_choice; }
    bool hasTaskbarButton() const;

private:
    BarWindow& m_window;
    QWidget& m_bar;
    TrayService& m_tray;
    Logger& m_log;
    const TClockSettings& m_settings;
    TrayIconChoice m_choice;
    /// The window type the bar had before it became a tool window, given back with the button.
    Qt::WindowType m_typeWithButton = Qt::Window;
    /// The notification area was missing when the icon was wanted: reported once, and the
    /// icon is registered when one turns up.
    bool m_reportedNoTray = false;
};

} // namespace dudi
