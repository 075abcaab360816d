/*
 * Decides whether a stored bar position is visible by comparing 64-bit spans of the bar and each
 * screen, so that adding the width or height to a coordinate cannot overflow int.
 */
#include "ui/BarPlacement.h"

#include <algorithm>
#include <cstdint>

namespace dudi {
namespace {

struct Span {
    std::int64_t left, top, right, bottom; // right and bottom exclusive
};

Span spanOf(QPoint topLeft, QSize size) {
    return {topLeft.x(), topLeft.y(), std::int64_t{topLeft.x()} + size.width(),
            std::int64_t{topLeft.y()} + size.height()};
}

Span spanOf(const QRect& r) {
    return spanOf(r.topLeft(), r.size());
}

bool overlaps(const Span& a, const Span& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

QPoint placementOnScreens(QPoint stored, QSize bar, const QList<QRect>& screens, QRect primary) {
    if (screens.isEmpty())
        return stored;
    // A zero or negative size counts as at least 1 by 1, so an empty bar still tests as one point;
    // e.g. stored (100, 50) with size 0x0 spans x 100 to 101 and y 50 to 51.
    const Span wanted = spanOf(stored, bar.expandedTo(QSize(1, 1)));
    const bool seen = std::any_of(screens.begin(), screens.end(),
                                  [&](const QRect& s) { return overlaps(spanOf(s), wanted); });
    return seen ? stored : primary.topLeft() + kDesignedBarPosition;
}

} // namespace dudi
