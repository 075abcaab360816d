#pragma once
// The debug window: a snapshot of the debug log, taken each time the window is opened.

#include <QWidget>

#include "core/DebugLog.h"

class QPlainTextEdit;

namespace dudi {

class Tdebug_window : public QWidget {
    Q_OBJECT

public:
    /// log is the bar's debug log; it must outlive the window.
    explicit Tdebug_window(const DebugLog& log, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copyLog();

    const DebugLog& m_log;
    QPlainTextEdit* debug_text = nullptr;
};

} // namespace dudi
