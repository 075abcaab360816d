#include "ui/Unit4_Debugwindow.h"

#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStringList>

namespace dudi {

Tdebug_window::Tdebug_window(const DebugLog& log, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_log(log) {
    setObjectName(QStringLiteral("debug_window"));
    setWindowTitle(QStringLiteral("debug_window"));
    setFixedSize(421, 310);

    debug_text = new QPlainTextEdit(this);
    debug_text->setObjectName(QStringLiteral("debug_text"));
    debug_text->setAccessibleDescription(QStringLiteral("Debug log"));
    debug_text->setGeometry(8, 8, 401, 289);
    debug_text->setReadOnly(true);
    debug_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    debug_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    debug_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    debug_text->clear();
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
