#include "ui/WindowPlacement.h"

#include <algorithm>

namespace dudi {
namespace {

// Room left between the bar and a window beside it, and the step by which a window moves
// off another one that stands at the same place.
constexpr int kGap = 4;
constexpr int kCascade = 24;
constexpr int kCascadeTries = 8;
// How much of a stored window's caption must show on one screen for the player to drag it.
constexpr int kCaptionHeight = 20;
constexpr int kGripWidth = 40;

QPoint onScreen(QPoint at, QSize outer, const QRect& screen) {
    const int x = std::clamp(at.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - outer.width()));
    const int y = std::clamp(at.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - outer.height()));
    return {x, y};
}

bool captionShows(QPoint at, QSize outer, const QList<QRect>& screens) {
    const QRect caption(at, QSize(outer.width(), kCaptionHeight));
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& s) {
        const QRect seen = s.intersected(caption);
        return seen.height() == kCaptionHeight && seen.width() >= kGripWidth;
    });
}

bool clearOfBar(QPoint at, const PlacementRequest& r) {
    return !QRect(at, r.outer).intersects(r.bar.adjusted(-kGap, -kGap, kGap, kGap));
}

bool clearOfOthers(QPoint at, const PlacementRequest& r) {
    const QRect window(at, r.outer);
    return std::none_of(r.taken.begin(), r.taken.end(),
                        [&](const QRect& other) { return other.intersects(window); });
}

bool cornerTaken(QPoint at, const PlacementRequest& r) {
    return std::any_of(r.taken.begin(), r.taken.end(),
                       [&](const QRect& other) { return other.topLeft() == at; });
}

// The first corner from `at` on, stepping down and right, that no other window stands at and
// that stays clear of the bar; nothing when every step is taken or meets the bar.
std::optional<QPoint> steppedOff(QPoint at, const PlacementRequest& r) {
    for (int step = 0; step < kCascadeTries; ++step) {
        const QPoint p = onScreen(at + QPoint(step, step) * kCascade, r.outer, r.screen);
        if (!cornerTaken(p, r) && clearOfBar(p, r))
            return p;
    }
    return std::nullopt;
}

} // namespace

QPoint placeWindow(const PlacementRequest& r) {
    if (r.stored && captionShows(*r.stored, r.outer, r.screens))
        return *r.stored;
    const QPoint designed = onScreen(r.screen.topLeft() + r.designed, r.outer, r.screen);
    // The designed place, then below the bar, above it, to its right and to its left, then
    // beside each open window: the first that is clear of the bar and of the other windows.
    QList<QPoint> candidates{
        designed,
        QPoint(r.bar.left(), r.bar.bottom() + 1 + kGap),
        QPoint(r.bar.left(), r.bar.top() - kGap - r.outer.height()),
        QPoint(r.bar.right() + 1 + kGap, r.bar.top()),
        QPoint(r.bar.left() - kGap - r.outer.width(), r.bar.top()),
    };
    for (const QRect& other : r.taken)
        candidates << QPoint(other.right() + 1 + kGap, other.top())
                   << QPoint(other.left() - kGap - r.outer.width(), other.top())
                   << QPoint(other.left(), other.bottom() + 1 + kGap);
    for (QPoint& candidate : candidates)
        candidate = onScreen(candidate, r.outer, r.screen);
    for (const QPoint& p : candidates)
        if (clearOfBar(p, r) && clearOfOthers(p, r))
            return p;
    // No room beside the others: stepped off them, still clear of the bar.
    for (const QPoint& p : candidates)
        if (clearOfBar(p, r))
            if (const auto stepped = steppedOff(p, r))
                return *stepped;
    // A screen too small to keep clear of the bar: the designed place, on the screen.
    return designed;
}

} // namespace dudi
