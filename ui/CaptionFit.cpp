#include "ui/CaptionFit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace dudi {
namespace {

// What a title bar takes beside its caption: the window icon, the iconify, maximise and close
// buttons and the margins that the window manager keeps before it shortens a caption.
// Measured under openbox's default theme with all three buttons: 109 to 111 pixels.
constexpr int kTitleBarDecoration = 112;

} // namespace

int captionFitWidth(const QString& caption) {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarDecoration;
}

void widenForCaption(QWidget* window) {
    const int width = std::max(window->width(), captionFitWidth(window->windowTitle()));
    window->setFixedSize(width, window->height());
}

void widenForCaption(QMessageBox& box) {
    // The box sizes itself to its text at each show; a row as wide as the caption needs keeps
    // it from being narrower.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionFitWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& caption,
                                          const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                                             parent);
    widenForCaption(*box);
    return box;
}

void showWindowErrorBox(QWidget* parent, const QString& caption, const QString& text) {
    makeErrorBox(parent, caption, text)->exec();
}

} // namespace dudi
