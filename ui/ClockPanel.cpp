/*
 * Builds a screen reader's sentence from the stored words and whatever time the clock label shows
 * at that moment.
 */
#include "ui/ClockPanel.h"

#include <QLabel>

namespace dudi {

ClockPanel::ClockPanel(QWidget* parent) : QFrame(parent) {}

void ClockPanel::setSpokenClock(const QString& words, const QLabel* clock) {
    m_words = words;
    m_clock = clock;
}

QString ClockPanel::spokenText() const {
    // With no time label set, only the words are read.
    if (!m_clock)
        return m_words;
    return m_words + QLatin1Char(' ') + m_clock->text();
}

} // namespace dudi
