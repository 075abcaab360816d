#pragma once
// The program's own pictures, sharp at every screen scale.

#include <QIcon>
#include <QString>

namespace dudi {

/// The picture at the path (a resource such as ":/icons/options.png") together with its
/// twice-as-large drawing NAME@2x.png where there is one, whatever screen was attached when the
/// icon was made: Qt draws the one that suits the screen the window is on.
QIcon programIcon(const QString& path);

/// NAME@2x.png for NAME.png.
QString doubleSizePath(const QString& path);

} // namespace dudi
