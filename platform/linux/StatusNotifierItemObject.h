/*
 * Exports the tray item as read-only D-Bus properties of org.kde.StatusNotifierItem and turns the
 * host's method calls into TrayClick callbacks. Only the pictures and tip change, through show(),
 * which stores them and emits NewIcon or NewToolTip so hosts read them again. The Menu property
 * points at the menu object exported under the path given at construction. SniPixmaps and
 * SniToolTip must be registered with Qt D-Bus before the object is exported.
 */
#pragma once
// The tray icon as a StatusNotifier host reads it: org.kde.StatusNotifierItem with the program's
// name as title, the icon's pictures, a tool tip titled with the program's name, and the menu.

#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>

#include "platform/linux/StatusNotifierTypes.h"
#include "ports/TrayService.h"

namespace dudi {

class StatusNotifierItemObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ noName)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(dudi::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(dudi::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(dudi::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(dudi::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    StatusNotifierItemObject(QString menuPath, std::function<void(TrayClick)> onClick,
                             QObject* parent = nullptr);

    /// Shows these pictures and this tip; hosts are told of what changed.
    void show(const SniPixmaps& pixmaps, const QString& tip);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("dudiraridav"); }
    QString title() const { return QStringLiteral("Dudiraridav"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // Every name-based icon property reads empty, so the pictures come only from IconPixmap.
    QString noName() const { return {}; }
    SniPixmaps iconPixmap() const { return m_pixmaps; }
    SniPixmaps noPixmaps() const { return {}; }
    // The tip's icon name and pictures stay empty, its title repeats title(), and its text is the
    // tip last given to show().
    SniToolTip toolTip() const { return {QString(), {}, title(), m_tip}; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(m_menuPath); }

public slots:
    // Hosts call these as D-Bus methods, and all four ignore the position or delta they pass.
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    QString m_menuPath;
    std::function<void(TrayClick)> m_onClick;
    // show() compares new values against these, so a repeated call with the same pictures or tip
    // emits nothing.
    SniPixmaps m_pixmaps;
    QString m_tip;
};

} // namespace dudi
