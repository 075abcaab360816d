#include "platform/Pictures.h"

#include <QFileInfo>
#include <QImageReader>

namespace dudi {
namespace {

// Read as the PNG it is: asked to find the format itself, Qt loads every image plug-in of the
// system (GIF, ICO, JPEG ...) to ask each, and the bar would keep them mapped for nothing.
void addPng(QIcon& icon, const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull())
        icon.addPixmap(QPixmap::fromImage(image));
}

} // namespace

QString doubleSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1)
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QIcon programIcon(const QString& path) {
    QIcon icon;
    addPng(icon, path);
    // Qt looks for the @2x drawing itself only when a scaled screen is there as the icon is
    // made; a window moved to such a screen later would get the small drawing enlarged.
    const QString larger = doubleSizePath(path);
    if (QFileInfo::exists(larger))
        addPng(icon, larger);
    return icon;
}

} // namespace dudi
