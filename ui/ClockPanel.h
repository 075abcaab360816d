#pragma once
// A panel of the bar holding one clock: a screen reader reads it as one sentence, such as
// "Building tick in 04:30:04", while the panel shows its short caption and the time.

#include <QFrame>

class QLabel;

namespace dudi {

class ClockPanel : public QFrame {
    Q_OBJECT

public:
    explicit ClockPanel(QWidget* parent = nullptr);

    /// What the time is said after, and the label that shows the time.
    void setSpokenClock(const QString& words, const QLabel* clock);
    /// The words and the time the label shows now.
    QString spokenText() const;

private:
    QString m_words;
    const QLabel* m_clock = nullptr;
};

} // namespace dudi
