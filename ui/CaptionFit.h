#pragma once
// Room for a window's caption in the title bar that the window manager draws above it.

#include <memory>

class QMessageBox;
class QString;
class QWidget;

namespace dudi {

/// The least width of a window whose title bar shows `caption` whole: the caption in the
/// platform's title font, bold as title bars draw it, and the room that the title bar's icon,
/// buttons and margins take beside it.
int captionFitWidth(const QString& caption);

/// Widens a fixed-size window until its title bar shows its caption whole; its height stays,
/// and its controls stay where they are, the room added on the right.
void widenForCaption(QWidget* window);

/// Keeps a message box, which sizes itself to its text, at least as wide as its caption needs.
void widenForCaption(QMessageBox& box);

/// An error box with one OK button over parent, wide enough for its caption; not yet shown.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& caption,
                                          const QString& text);

/// makeErrorBox's box, shown modally until the user closes it.
void showWindowErrorBox(QWidget* parent, const QString& caption, const QString& text);

} // namespace dudi
