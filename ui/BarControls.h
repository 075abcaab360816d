#pragma once
// The clock bar's panels, clock labels and buttons, with their names, hints and places.

#include <array>

#include "core/BarLayout.h"
#include "core/TimeBase.h"

class QFrame;
class QLabel;
class QObject;
class QToolButton;
class QWidget;

namespace dudi {

struct BarControls {
    std::array<QFrame*, kBarPanels> panels{};
    QLabel* akttime = nullptr;
    QLabel* gmttime = nullptr;
    std::array<QLabel*, kTickKinds> countdowns{}; // in schedule order
    QToolButton* optbtn = nullptr;
    QToolButton* tools = nullptr;
    QToolButton* news = nullptr;
    QToolButton* allys = nullptr;
    QToolButton* minimise = nullptr;
    QToolButton* close = nullptr;
};

/// Builds every panel and button on the bar. Each panel and label hands its mouse events to
/// clicks first, since a click anywhere on the clocks switches the mode.
BarControls buildBarControls(QWidget& bar, QObject& clicks);

} // namespace dudi
