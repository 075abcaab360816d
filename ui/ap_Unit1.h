#pragma once
// The AP calculator window: ticks and time until a desired amount of action points.

#include <QWidget>

#include "core/LocaleFacts.h"

class QLabel;
class QLineEdit;

namespace dudi {

class Clock;

class Tapform : public QWidget {
    Q_OBJECT

public:
    /// clock must outlive the window; locale gives the time format of the result line.
    Tapform(const Clock& clock, LocaleFacts locale, QWidget* parent = nullptr);

    /// Either edit changed: rewrite the result line, or keep it while a text is no integer.
    void curapChange();

private:
    const Clock& m_clock;
    const LocaleFacts m_locale;
    QLabel* Label1 = nullptr;
    QLineEdit* curap = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* maxap = nullptr;
    QLabel* stat = nullptr;
};

} // namespace dudi
