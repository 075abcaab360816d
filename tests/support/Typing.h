#pragma once
// Typing into an edit as a user does: the old text selected and replaced by keystrokes.

#include <QLineEdit>
#include <QTest>

namespace dudi::fakes {

inline void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

} // namespace dudi::fakes
