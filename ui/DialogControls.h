#pragma once
// Controls of the program's dialogs placed where they were designed, named and described for
// tests and screen readers alike.

#include <QRect>
#include <QString>

class QCheckBox;
class QRect;
class QFont;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace dudi {

class ActivatableLabel;

/// The dialogs' font: the bar's narrow family and size, at which every caption of the options
/// dialog fits its designed place (a pixel more and "Show Control Fields" leaves its group).
QFont dialogFont();

/// The hint as tool tip and accessible description.
void describe(QWidget* widget, const QString& hint);

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QString& title,
                        const QRect& geometry);

/// A check box at its natural size; described by its hint, or by its caption without one.
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, QPoint at);

/// A plain-text label one line high; a width of 0 takes the text's own width.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, int width = 0);

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry);

/// A horizontal track bar with tick marks below, every tickEvery positions.
QSlider* makeTrackBar(QWidget* parent, const char* name, int min, int max, int tickEvery,
                      const QRect& geometry);

/// Underlined, in the desktop's link colour, with the hand cursor, reached by Tab and opened
/// by Enter; or plain text again.
void setLinkLook(ActivatableLabel* label, bool link);

/// A link one line high, plain until setLinkLook makes it a link.
ActivatableLabel* makeLinkLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                                int width);

/// A raised panel showing a colour under its caption; pressed like a button.
ActivatableLabel* makeColourPanel(QWidget* parent, const char* name, const QString& caption,
                                  const QRect& geometry);

/// Names a track bar for a screen reader and ties the label that shows its value to it.
void nameTrackBar(QSlider* bar, const QString& name, QLabel* valueLabel);

} // namespace dudi
