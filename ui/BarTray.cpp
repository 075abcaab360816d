#include "ui/BarTray.h"

#include <QWidget>

#include "ui/BarWindow.h"

namespace dudi {

namespace {

Qt::WindowType windowType(Qt::WindowFlags flags) {
    return static_cast<Qt::WindowType>((flags & Qt::WindowType_Mask).toInt());
}

Qt::WindowFlags withType(Qt::WindowFlags flags, Qt::WindowType type) {
    return (flags & ~Qt::WindowType_Mask) | type;
}

} // namespace

BarTray::BarTray(BarWindow& window, TrayService& tray, Logger& log, const TClockSettings& settings)
    : m_window(window), m_bar(window.widget()), m_tray(tray), m_log(log), m_settings(settings) {
    m_tray.setClickHandler([this](TrayClick click) { Taskbarevent(click); });
}

BarTray::~BarTray() {
    m_tray.setClickHandler({});
    hideTNAicon();
}

void BarTray::showtnaicon(const std::string& tip, TrayIcon icon, bool change) {
    guarded(m_log, "form1.showtnaicon", [&] {
        if (change)
            m_tray.change(tip, icon);
        else
            m_tray.add(tip, icon);
    });
}

void BarTray::hideTNAicon() {
    guarded(m_log, "form1.hideTNAicon", [&] { m_tray.remove(); });
}

void BarTray::TNA_repaint() {
    guarded(m_log, "form1.TNA_repaint E01", [&] {
        hideTNAicon();
        if (m_settings.TNA_icon) {
            if (m_tray.isAvailable()) {
                m_reportedNoTray = false;
                showtnaicon(std::string(kRegistrationTip), TrayIcon::Application, false);
            } else if (!m_reportedNoTray) {
                m_reportedNoTray = true;
                m_log.debuglog(
                    "form1.TNA_repaint E01",
                    errorMessage("ERROR: ", PlatformError("No notification area available; "
                                                          "keeping the taskbar button")));
            }
        }
        // The button goes only while the icon is there to bring the bar back.
        set_visible_in_taskbar(!m_tray.isRegistered());
    });
}

void BarTray::set_visible_in_taskbar(bool visible) {
    guarded(m_log, "form1.set_visible_in_taskbar", [&] {
        // A tool window gets no taskbar button.
        const Qt::WindowFlags flags = m_bar.windowFlags();
        const Qt::WindowType type = windowType(flags);
        Qt::WindowFlags wanted = flags;
        if (!visible && type != Qt::Tool) {
            m_typeWithButton = type;
            wanted = withType(flags, Qt::Tool);
        } else if (visible && type == Qt::Tool) {
            wanted = withType(flags, m_typeWithButton);
        }
        m_window.changeFlags(wanted);
    });
}

void BarTray::Taskbarevent(TrayClick click) {
    guarded(m_log, "form1.Taskbarevent", [&] {
        switch (click) {
        case TrayClick::LeftButtonUp:
            // The button goes before the bar is shown: a flag change after activation would
            // re-create the window and lose the focus it was just given.
            if (m_settings.TNA_icon)
                set_visible_in_taskbar(false);
            m_bar.setWindowState(m_bar.windowState() & ~Qt::WindowMinimized);
            m_bar.show();
            m_bar.raise();
            m_bar.activateWindow();
            break;
        case TrayClick::RightButtonUp: // opens the icon's menu; hiding the bar under it would
                                       // close the menu at once (the application loses its
                                       // active window)
        case TrayClick::Other:
            break;
        }
    });
}

void BarTray::update(const TrayCountdowns& countdowns, int nearestAlarm) {
    if (!m_settings.TNA_icon)
        return;
    // A notification area that starts after the program (a session starting both at once)
    // gets the icon as soon as it is there.
    if (m_reportedNoTray && m_tray.isAvailable())
        TNA_repaint();
    guarded(m_log, "form1.timer1timer E02", [&] { m_choice.pickAlarmImage(nearestAlarm); });
    guarded(m_log, "form1.timer1timer E03",
            [&] { showtnaicon(trayTip(countdowns), m_choice.iconToShow(nearestAlarm), true); });
}

void BarTray::minimise() {
    if (m_settings.TNA_icon && m_tray.isAvailable() && m_tray.isRegistered()) {
        m_bar.hide();
        set_visible_in_taskbar(false);
    } else {
        // A minimised window without a taskbar button could not be brought back.
        set_visible_in_taskbar(true);
        m_bar.showMinimized();
    }
}

bool BarTray::hasTaskbarButton() const {
    return windowType(m_bar.windowFlags()) != Qt::Tool;
}

} // namespace dudi
