#pragma once
// The options dialog's word that the tray icon it asks for has no notification area to go to.

#include <QObject>
#include <QString>
#include <QTimer>

class QCheckBox;
class QLabel;

namespace dudi {

class TrayService;

/// Beside the "Use TNA icon" box while it is on and the desktop has no notification area: a
/// warning sign whose tip says what the bar does instead. The box's own tip and accessible
/// description carry the same words, so a keyboard or screen-reader user hears it on the box.
/// The desktop's tray may come or go while the dialog is open; the note follows within a
/// second.
class TrayAbsenceNote final : public QObject {
public:
    /// The box must outlive the note; its parent holds the sign.
    TrayAbsenceNote(QCheckBox& box, const TrayService& tray);

    /// Asks the tray again and shows or hides the note.
    void refresh();
    bool isShown() const { return m_shown; }

    /// What the note says.
    static QString text();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawSign();

    QCheckBox& m_box;
    const TrayService& m_tray;
    QLabel* m_sign;
    /// The box's description without the note.
    QString m_boxHint;
    QTimer m_poll;
    bool m_shown = false;
};

} // namespace dudi
