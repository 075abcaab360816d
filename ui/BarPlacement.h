#pragma once
// Where the bar goes on the desktop: a stored position checked against the screens.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace dudi {

inline constexpr QPoint kDesignedBarPosition{208, 117};

/// The stored top-left corner when a bar of that size placed there shows on some screen, else
/// the designed position on the primary screen. Positions near the integer limits are judged
/// without overflow, so they fall back too. No screens at all: the stored position.
QPoint placementOnScreens(QPoint stored, QSize bar, const QList<QRect>& screens, QRect primary);

} // namespace dudi
