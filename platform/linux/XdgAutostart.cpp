/*
 * Turns autostart on or off by writing or deleting a desktop entry in a folder, with the program
 * path written into the entry. Any failure throws PlatformError naming the action, path and
 * reason. makeSessionAutostart() points it at the autostart folder under the user's generic config
 * location.
 */
#include "platform/linux/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/AppError.h"
#include "core/DesktopEntry.h"
#include "platform/SystemServices.h"

namespace dudi {
namespace {

[[noreturn]] void refuse(const QString& what, const QString& path, const QString& reason) {
    throw PlatformError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

} // namespace

XdgAutostart::XdgAutostart(QString folder, std::string programPath)
    : m_folder(std::move(folder)), m_programPath(std::move(programPath)) {}

QString XdgAutostart::entryPath() const {
    return m_folder + QLatin1Char('/') + QLatin1String(kAutostartFileName);
}

bool XdgAutostart::isEnabled() const {
    // Whatever stands under the name counts: the desktop would try to start it.
    return QFileInfo::exists(entryPath());
}

void XdgAutostart::setEnabled(bool enabled) {
    const QString path = entryPath();
    if (!enabled) {
        QFile entry(path);
        // Turning off an entry that is already absent succeeds silently.
        if (QFileInfo::exists(path) && !entry.remove())
            refuse(QStringLiteral("cannot remove"), path, entry.errorString());
        return;
    }
    if (!QDir().mkpath(m_folder))
        refuse(QStringLiteral("cannot create the folder"), m_folder,
               QStringLiteral("a file is in the way or the folder is read-only"));
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly))
        refuse(QStringLiteral("cannot write"), path, entry.errorString());
    const std::string text = autostartDesktopEntry(m_programPath);
    entry.write(text.data(), static_cast<qint64>(text.size()));
    // Write errors surface here, because commit fails when any earlier write failed.
    if (!entry.commit())
        refuse(QStringLiteral("cannot write"), path, entry.errorString());
}

std::unique_ptr<Autostart> makeSessionAutostart(const std::string& programPath) {
    return std::make_unique<XdgAutostart>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/autostart"),
        programPath);
}

} // namespace dudi
