#pragma once
// The program's own pictures, sharp at every screen scale.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace dudi {

/// The picture at the path (a resource such as ":/icons/options.png") together with its
/// twice-as-large drawing NAME@2x.png where there is one, whatever screen was attached when the
/// icon was made: Qt draws the one that suits the screen the window is on.
QIcon programIcon(const QString& path);

/// The picture at a logical size for a device pixel ratio, taken from the larger drawing when
/// the ratio asks for more pixels than the small one has.
QPixmap programPixmap(const QString& path, QSize logicalSize, qreal devicePixelRatio);

/// NAME@2x.png for NAME.png.
QString doubleSizePath(const QString& path);

} // namespace dudi
