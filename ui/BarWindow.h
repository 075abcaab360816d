#pragma once
// The clock bar's top-level window: its two modes, its window type and where it stands.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;

namespace dudi {

/// Changing the mode or the window type re-creates the native window. The bar is shown again
/// where it was: before it was first on screen at the same outer position, afterwards with its
/// clocks on the same screen pixels (the caption of window mode goes above them).
class BarWindow {
public:
    explicit BarWindow(QWidget& bar);
    BarWindow(const BarWindow&) = delete;
    BarWindow& operator=(const BarWindow&) = delete;

    /// The flags of a bar with a caption (window mode) or without (bar mode).
    static Qt::WindowFlags flagsFor(Qt::WindowFlags type, bool barMode, bool topmost);

    QWidget& widget() const { return m_bar; }
    bool barMode() const { return m_barMode; }
    bool topmost() const { return m_topmost; }

    /// Enters the mode with the stacking asked. A caption that would stick out above the
    /// screen comes down onto it, moving the clocks by as much, so the bar can be dragged.
    void setMode(bool barMode, bool topmost);
    /// Other flags (another window type) with everything else kept as it was.
    void changeFlags(Qt::WindowFlags flags);
    /// Whether a re-creation is under way: the show it ends with is not a show of the bar.
    bool recreating() const { return m_recreating; }

    /// The outer top-left corner, the position the settings keep: the frame's in window mode,
    /// the bar's own in bar mode.
    QPoint outerPosition() const;
    /// The bar with its frame; a frame the window manager has not told yet is estimated.
    QRect outerRect() const;
    void placeOuter(QPoint outer);
    /// Tells that the bar has been shown: from now on the window system has placed it.
    void shown() { m_placedBySystem = true; }

private:
    /// The frame of window mode as the window system draws it; null until it has told.
    QMargins frame() const;
    void keepCaptionOnScreen(int triesLeft);

    QWidget& m_bar;
    bool m_barMode = false;
    bool m_topmost = false;
    bool m_recreating = false;
    bool m_placedBySystem = false;
    mutable QMargins m_frame;
};

} // namespace dudi
