/*
 * Shows a small warning sign just right of a check box, but only while the box is checked and the
 * tray service reports no notification area. While the sign is up, the same text is appended to
 * the box's tooltip and accessible description. The box's Show event refreshes the note and starts
 * a one-second poll of the tray, its Hide event stops the poll, and toggling the box refreshes at
 * once. refresh compares against the last state, so the sign and the hints change only on a
 * transition.
 */
#include "ui/TrayAbsenceNote.h"

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QStyle>

#include "ports/TrayService.h"

namespace dudi {
namespace {

constexpr int kSignSize = 16;
constexpr int kSignGap = 3;
constexpr int kPollMs = 1000;

} // namespace

// The note is parented to the box, so it is deleted with the box. The sign is created as a child
// of the box's parent, beside the box.
TrayAbsenceNote::TrayAbsenceNote(QCheckBox& box, const TrayService& tray)
    : QObject(&box), m_box(box), m_tray(tray), m_sign(new QLabel(box.parentWidget())),
      m_boxHint(box.accessibleDescription()) {
    m_sign->setObjectName(box.objectName() + QStringLiteral("_note"));
    // Example: a box whose right edge is x 100 gets its sign at x 104, that is one past the edge
    // plus the 3-pixel gap, aligned with the box's top.
    m_sign->setGeometry(box.geometry().right() + 1 + kSignGap, box.y(), kSignSize, kSignSize);
    m_sign->setAccessibleName(QStringLiteral("No notification area"));
    m_sign->setAccessibleDescription(text());
    m_sign->setToolTip(text());
    m_sign->hide();
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TrayAbsenceNote::refresh);
    connect(&box, &QCheckBox::toggled, this, &TrayAbsenceNote::refresh);
    box.installEventFilter(this);
}

QString TrayAbsenceNote::text() {
    return QStringLiteral("No notification area on this desktop: the bar keeps its taskbar "
                          "button and minimises to it.");
}

bool TrayAbsenceNote::eventFilter(QObject* watched, QEvent* event) {
    // The box is shown and hidden with its dialog: the tray is asked while the dialog is open.
    if (watched == &m_box && event->type() == QEvent::Show) {
        refresh();
        m_poll.start();
    } else if (watched == &m_box && event->type() == QEvent::Hide) {
        m_poll.stop();
    }
    return QObject::eventFilter(watched, event);
}

void TrayAbsenceNote::refresh() {
    // m_shown starts false, so a refresh that finds the note still hidden changes nothing and
    // leaves the box's hint alone.
    const bool shown = m_box.isChecked() && !m_tray.isAvailable();
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        drawSign();
    m_sign->setVisible(shown);
    // The box's own hint is kept apart in m_boxHint, so hiding the note restores it exactly
    // instead of stripping the added text off.
    const QString hint = shown ? m_boxHint + QStringLiteral(". ") + text() : m_boxHint;
    m_box.setToolTip(hint);
    m_box.setAccessibleDescription(hint);
}

void TrayAbsenceNote::drawSign() {
    // The sign is drawn only when it turns on. It is sized for the label's device pixel ratio, so
    // it stays sharp on scaled screens.
    const QIcon warning = m_sign->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    m_sign->setPixmap(warning.pixmap(QSize(kSignSize, kSignSize), m_sign->devicePixelRatioF()));
}

} // namespace dudi
