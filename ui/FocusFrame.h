#pragma once
// The focus mark of the program's own small controls: a dotted frame in their text colour.

class QRect;
class QWidget;

namespace dudi {

/// Draws the mark around area over what the widget has painted, when it has the keyboard
/// focus. The desktop style's own mark on a 12-pixel flat button is faint or missing.
void paintFocusFrame(QWidget& widget, const QRect& area);

} // namespace dudi
