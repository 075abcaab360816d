#include "ui/DialogControls.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtMath>

#include "core/ColourValue.h"
#include "ui/ActivatableLabel.h"
#include "ui/BarFont.h"
#include "ui/ColourMapping.h"

namespace dudi {
namespace {

constexpr ColourValue kSystemHotTrack = 0xFF00001A;
constexpr int kCheckBoxRow = 16;

// The height that one line of any text takes, as a label lays it out.
int lineHeight(const QFontMetrics& metrics) {
    return metrics.size(Qt::TextSingleLine, QStringLiteral(" ")).height();
}

void placeOneLine(QLabel* label, QPoint at, int width) {
    // An empty label's natural height is less than a line's; the texts it gets later need one.
    const QSize natural = label->sizeHint();
    label->setGeometry(at.x(), at.y(), width > 0 ? width : natural.width(),
                       std::max(natural.height(), lineHeight(label->fontMetrics())));
}

} // namespace

QFont dialogFont() {
    QFont font = barFont();
    font.setPixelSize(10);
    return font;
}

void describe(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setAccessibleDescription(hint);
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QString& title,
                        const QRect& geometry) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    return group;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, QPoint at) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    if (hint.isEmpty())
        box->setAccessibleDescription(caption);
    else
        describe(box, hint);
    // The caption measured without hinting, as a scaled screen draws it: hinted on an unscaled
    // screen a text is a pixel narrower, and the box keeps one size on every screen.
    QFont unhinted = box->font();
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const int onThisScreen = box->fontMetrics().size(Qt::TextShowMnemonic, caption).width();
    const int everywhere =
        qCeil(QFontMetricsF(unhinted).size(Qt::TextShowMnemonic, caption).width());
    // The designed rows are 16 pixels apart; the style's natural height has room to spare.
    box->setGeometry(at.x(), at.y(), box->sizeHint().width() - onThisScreen + everywhere,
                     std::min(box->sizeHint().height(), kCheckBoxRow));
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, int width) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleDescription(text);
    placeOneLine(label, at, width);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleDescription(caption);
    // Enter presses the focused button as Space does; outside a QDialog Qt would ignore it.
    button->setAutoDefault(true);
    button->setGeometry(geometry);
    return button;
}

QSlider* makeTrackBar(QWidget* parent, const char* name, int min, int max, int tickEvery,
                      const QRect& geometry) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(min, max);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(tickEvery);
    bar->setPageStep(tickEvery);
    bar->setGeometry(geometry);
    return bar;
}

ActivatableLabel* makeLinkLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                                int width) {
    auto* label = new ActivatableLabel(text, ActivatableLabel::Role::Link, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setActive(false);
    placeOneLine(label, at, width);
    return label;
}

ActivatableLabel* makeColourPanel(QWidget* parent, const char* name, const QString& caption,
                                  const QRect& geometry) {
    auto* panel = new ActivatableLabel(caption, ActivatableLabel::Role::Button, parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    panel->setAccessibleDescription(caption);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setGeometry(geometry);
    return panel;
}

void nameTrackBar(QSlider* bar, const QString& name, QLabel* valueLabel) {
    bar->setAccessibleName(name);
    // The buddy ties them: the label is announced as labelling the track bar, whose own name
    // stays the one given here.
    valueLabel->setBuddy(bar);
}

void setLinkLook(ActivatableLabel* label, bool link) {
    label->setActive(link);
    QFont font = label->font();
    font.setUnderline(link);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     toQColor(link ? kSystemHotTrack : kSystemWindowText, QApplication::palette()));
    label->setPalette(palette);
    label->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace dudi
