// QSystemTrayIcon serves XEmbed trays on Linux and the taskbar's notification area
// (Shell_NotifyIcon) on Windows; where a StatusNotifier watcher runs, the program's own item.
#include "ports/TrayService.h"

#include <QIcon>
#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>

#include "core/AppError.h"
#include "platform/Pictures.h"
#include "platform/SystemServices.h"
#include "platform/TrayPictures.h"
#if !defined(Q_OS_WIN)
#include "platform/linux/StatusNotifierTray.h"
#endif

namespace dudi {

std::string_view trayIconResource(TrayIcon icon) {
    switch (icon) {
    case TrayIcon::Application:
        return ":/icons/app.png";
    case TrayIcon::Green:
        return ":/icons/alarm_green.png";
    case TrayIcon::Olive:
        return ":/icons/alarm_olive.png";
    case TrayIcon::Red:
        return ":/icons/alarm_red.png";
    }
    throw PlatformError("unknown tray icon");
}

QIcon loadTrayIcon(TrayIcon icon) {
    const QString path = QString::fromUtf8(trayIconResource(icon));
    QIcon loaded = programIcon(path);
    if (loaded.availableSizes().isEmpty())
        throw PlatformError("cannot load the tray picture " + path.toStdString());
    return loaded;
}

// Tips break lines with LF CR; Qt's tool tips on X11 would show the CR as a stray glyph, and
// a plain LF is what every Qt back-end turns into a line break.
QString toolTipText(const std::string& tip) {
    QString text = QString::fromUtf8(tip);
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return text;
}

namespace {

TrayClick clickOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayClick::LeftButtonUp;
    case QSystemTrayIcon::Context:
        return TrayClick::RightButtonUp;
    default:
        return TrayClick::Other;
    }
}

class QtTrayService final : public TrayService {
public:
    QtTrayService() {
        QObject::connect(
            &m_icon, &QSystemTrayIcon::activated, &m_icon,
            [this](QSystemTrayIcon::ActivationReason reason) { clicked(clickOf(reason)); });
    }

    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void add(const std::string& tip, TrayIcon icon) override {
        show(tip, icon);
        m_icon.show();
    }

    void change(const std::string& tip, TrayIcon icon) override {
        if (isRegistered())
            show(tip, icon);
    }

    void remove() override { m_icon.hide(); }

    bool isRegistered() const override { return m_icon.isVisible(); }

    void setMenu(std::vector<TrayMenuEntry> entries) override {
        m_menu.clear();
        for (TrayMenuEntry& entry : entries)
            QObject::connect(m_menu.addAction(QString::fromStdString(entry.text)),
                             &QAction::triggered, &m_menu,
                             [chosen = std::move(entry.chosen)] { chosen(); });
        m_icon.setContextMenu(&m_menu);
    }

private:
    void show(const std::string& tip, TrayIcon icon) {
        if (icon != m_shown || m_icon.icon().isNull()) {
            m_icon.setIcon(loadTrayIcon(icon));
            m_shown = icon;
        }
        m_icon.setToolTip(toolTipText(tip));
    }

    // The menu outlives the icon that shows it.
    QMenu m_menu;
    QSystemTrayIcon m_icon;
    TrayIcon m_shown = TrayIcon::Application;
};

} // namespace

std::unique_ptr<TrayService> makeSystemTray() {
#if !defined(Q_OS_WIN)
    if (std::unique_ptr<TrayService> item = makeStatusNotifierTray())
        return item;
#endif
    return std::make_unique<QtTrayService>();
}

} // namespace dudi
