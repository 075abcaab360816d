#include "ui/Unit4_Debugwindow.h"

#include "ui/ReadOnlyMemo.h"

#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStringList>

namespace dudi {

Tdebug_window::Tdebug_window(const DebugLog& log, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_log(log) {
    setObjectName(QStringLiteral("debug_window"));
    setWindowTitle(QStringLiteral("debug_window"));
    setFixedSize(421, 310);

    // Log lines do not wrap; a long one can be scrolled to instead.
    debug_text =
        makeReadOnlyMemo(this, "debug_text", QStringLiteral("Debug log"), QRect(8, 8, 401, 289));
    debug_text->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void Tdebug_window::showEvent(QShowEvent* event) {
    // A spontaneous show is the system restoring a minimised window, which is not an opening.
    if (!event->spontaneous())
        copyLog();
    QWidget::showEvent(event);
}

void Tdebug_window::copyLog() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_log.lines().size()));
    for (const std::string& line : m_log.lines())
        lines.append(QString::fromStdString(line));
    debug_text->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace dudi
