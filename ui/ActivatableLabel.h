#pragma once
// A label that acts when clicked or, once it has the focus, on Enter or Space: a colour panel
// of the options dialog, or a link. It keeps a label's look, with a focus mark added.

#include <QLabel>

namespace dudi {

class ActivatableLabel : public QLabel {
    Q_OBJECT

public:
    /// What a screen reader is told the label is.
    enum class Role { Button, Link };

    ActivatableLabel(const QString& text, Role role, QWidget* parent = nullptr);

    Role role() const { return m_role; }
    /// Whether it acts at all; an inactive label is plain text that Tab passes over.
    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Role m_role;
    bool m_active = true;
};

} // namespace dudi
