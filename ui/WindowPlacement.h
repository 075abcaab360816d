#pragma once
// Where a dialog or tool window opens: where the player last left it, else its designed place
// when that keeps clear of the bar's clocks, else the nearest place beside the bar.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace dudi {

struct PlacementRequest {
    /// The window with its frame (as far as it is known).
    QSize outer;
    /// Its designed top-left corner, counted from the top-left of the bar's screen.
    QPoint designed;
    /// Where the player last moved it, if ever.
    std::optional<QPoint> stored;
    /// The bar with its frame, in desktop coordinates.
    QRect bar;
    /// The usable area of the bar's screen, and every screen of the desktop.
    QRect screen;
    QList<QRect> screens;
    /// The program's other open windows, with their frames.
    QList<QRect> taken;
};

/// The top-left corner of the window's frame. A stored place that still shows on a screen is
/// kept as it is: the player chose it. Otherwise the window goes onto the bar's screen, clear
/// of the bar (an always-on-top bar would cover it, and it would cover the clocks): beside the
/// program's other open windows where there is room, else stepped off them, never exactly on
/// one of them.
QPoint placeWindow(const PlacementRequest& request);

} // namespace dudi
