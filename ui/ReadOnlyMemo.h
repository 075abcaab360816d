#pragma once
// The read-only multi-line text of the about box and the debug window.

#include <QPlainTextEdit>
#include <QRect>

namespace dudi {

/// A read-only text with a vertical scroll bar always shown; described for screen readers.
QPlainTextEdit* makeReadOnlyMemo(QWidget* parent, const char* name, const QString& description,
                                 const QRect& geometry);

} // namespace dudi
