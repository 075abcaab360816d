#include "ui/CalculatorParts.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/BarFont.h"
#include "ui/CaptionFit.h"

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
    widenForCaption(window);
    window->move(position);
}

void fitToText(QLabel* label) {
    label->adjustSize();
    // A pixel to spare each way: on a screen scaled to 200 % the descenders of g, p and y reach
    // a device pixel below twice the text's height, and a last t or f may end on the text's
    // last column.
    label->resize(label->width() + 1, label->height() + 1);
}

QLabel* autoSizeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                      const QString& description) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleDescription(description);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(at);
    fitToText(label);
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
