#pragma once
// Pieces the calculator windows share: the small tool window itself, captions, edits.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace dudi {

/// The bar's narrow face at 11 px, the height of an 8-point caption on a 96-dpi screen.
QFont calculatorFont();

/// Makes `window` a fixed-size tool window with the given client size (wider where its title
/// bar needs it for the caption), placed (frame included) at its designed position. Closing it
/// only hides it.
void setUpCalculatorWindow(QWidget* window, const char* name, const QString& caption, QSize client,
                           QPoint position);

/// Sizes the label to its text, with a pixel to spare for scaled screens.
void fitToText(QLabel* label);

/// A label sized to its text (see fitToText); `description` tells what it shows.
QLabel* autoSizeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                      const QString& description);

/// A single-line edit; its caption label becomes its buddy, which names it to a screen reader.
QLineEdit* captionedEdit(QWidget* parent, const char* name, QRect geometry, const QString& text,
                         QLabel* caption);

} // namespace dudi
