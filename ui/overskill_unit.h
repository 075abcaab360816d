#pragma once
// The overskilling calculator window: five combat skill values for an amount of XP.

#include <QWidget>

#include <array>

#include "core/LocaleFacts.h"
#include "core/OverskillCalculator.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace dudi {

class Toverskill_frm : public QWidget {
    Q_OBJECT

public:
    /// locale gives the decimal separator of the values.
    explicit Toverskill_frm(LocaleFacts locale, QWidget* parent = nullptr);

    /// The XP text changed: rewrite the five values.
    void xp_inChange();
    /// Whether a key press in the XP edit is discarded: keys that only move the cursor or
    /// delete forwards do nothing there; typed characters, Backspace and focus keys pass.
    static bool xp_inKeyDown(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    const LocaleFacts m_locale;
    QLabel* Label1 = nullptr;
    QLineEdit* xp_in = nullptr;
    std::array<QLabel*, kCombatSkills.size()> m_rowCaptions{};
    std::array<QLabel*, kCombatSkills.size()> m_values{};
    QLabel* m_problem = nullptr;
};

} // namespace dudi
