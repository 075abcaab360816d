/*
 * Builds a read-only plain text box at a fixed geometry, owned by its parent and named from a
 * Latin-1 string. It carries a screen-reader description and always shows its vertical scroll bar.
 */
#include "ui/ReadOnlyMemo.h"

namespace dudi {

QPlainTextEdit* makeReadOnlyMemo(QWidget* parent, const char* name, const QString& description,
                                 const QRect& geometry) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setAccessibleDescription(description);
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace dudi
