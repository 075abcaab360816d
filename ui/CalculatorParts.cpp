#include "ui/CalculatorParts.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/BarFont.h"

namespace dudi {

QFont calculatorFont() {
    QFont font = barFont();
    font.setPixelSize(11);
    return font;
}

void setUpCalculatorWindow(QWidget* window, const char* name, const QString& caption, QSize client,
                           QPoint position) {
    window->setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(caption);
    window->setFont(calculatorFont());
    window->setFixedSize(client);
    window->move(position);
}

QLabel* autoSizeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                      const QString& description) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleDescription(description);
    label->move(at);
    label->adjustSize();
    return label;
}

QLineEdit* captionedEdit(QWidget* parent, const char* name, QRect geometry, const QString& text,
                         QLabel* caption) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setAccessibleDescription(caption->text());
    caption->setBuddy(edit);
    return edit;
}

} // namespace dudi
