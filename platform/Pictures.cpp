#include "platform/Pictures.h"

#include <QFileInfo>

namespace dudi {

QString doubleSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1)
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QIcon programIcon(const QString& path) {
    QIcon icon;
    icon.addFile(path);
    // Qt looks for the @2x drawing itself only when a scaled screen is there as the icon is
    // made; a window moved to such a screen later would get the small drawing enlarged.
    const QString larger = doubleSizePath(path);
    if (QFileInfo::exists(larger))
        icon.addFile(larger);
    return icon;
}

} // namespace dudi
