#pragma once
// A flat button of the bar that the keyboard reaches: Tab stops on it, Enter and Space press it.

#include <QToolButton>

namespace dudi {

class BarButton : public QToolButton {
    Q_OBJECT

public:
    explicit BarButton(QWidget* parent = nullptr);

    /// Where a menu that the button opens goes: at the mouse cursor when the button was
    /// clicked, below the button when the keyboard pressed it (the cursor may be anywhere).
    QPoint menuPosition() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace dudi
