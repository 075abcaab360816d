#include "ui/BarWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace dudi {
namespace {

// The frame of a new native window is known once the window manager has framed it; until
// then the caption is checked again, for at most a second.
constexpr int kFrameTries = 40;
constexpr int kFrameTryMs = 25;

// The top of the usable screen area below a point, or nothing when the point is on no screen.
std::optional<int> screenTopAt(QPoint point) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(point))
            return screen->availableGeometry().top();
    return std::nullopt;
}

} // namespace

BarWindow::BarWindow(QWidget& bar) : m_bar(bar) {}

Qt::WindowFlags BarWindow::flagsFor(Qt::WindowFlags type, bool barMode, bool topmost) {
    Qt::WindowFlags flags = type & Qt::WindowType_Mask;
    if (barMode)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (topmost)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void BarWindow::setMode(bool barMode, bool topmost) {
    if (barMode == m_barMode && topmost == m_topmost)
        return; // new flags would re-create the native window for nothing
    const bool intoWindowMode = m_barMode && !barMode;
    m_barMode = barMode;
    m_topmost = topmost;
    changeFlags(flagsFor(m_bar.windowFlags(), barMode, topmost));
    if (intoWindowMode && m_placedBySystem)
        keepCaptionOnScreen(kFrameTries);
}

void BarWindow::changeFlags(Qt::WindowFlags flags) {
    if (flags == m_bar.windowFlags())
        return;
    // New flags re-create the native window hidden, and Qt clears quit-on-close for tool
    // windows: the bar keeps its state and keeps ending the program when closed. Qt's frame
    // geometry is stale after the re-creation, so the client rectangle is what is kept.
    const bool wasVisible = m_bar.isVisible();
    const bool quitOnClose = m_bar.testAttribute(Qt::WA_QuitOnClose);
    const Qt::WindowStates states = m_bar.windowState();
    const QRect client = m_bar.geometry();
    const QPoint outer = m_bar.pos();
    m_recreating = true;
    m_bar.setWindowFlags(flags);
    m_bar.setAttribute(Qt::WA_QuitOnClose, quitOnClose);
    if (m_placedBySystem)
        m_bar.setGeometry(client);
    else
        m_bar.move(outer); // still a frame position, for the window manager to honour
    m_bar.setWindowState(states);
    if (wasVisible)
        m_bar.show();
    m_recreating = false;
}

QMargins BarWindow::frame() const {
    // Only a framed window tells its frame; after a switch to bar mode Qt still reports the
    // old one for a while, and after a switch back none until the window manager has framed it.
    if (!m_barMode && m_bar.windowHandle()) {
        const QMargins now = m_bar.windowHandle()->frameMargins();
        if (!now.isNull())
            m_frame = now;
    }
    return m_frame;
}

QPoint BarWindow::outerPosition() const {
    if (!m_placedBySystem)
        return m_bar.pos();
    const QPoint client = m_bar.geometry().topLeft();
    if (m_barMode)
        return client;
    const QMargins f = frame();
    return client - QPoint(f.left(), f.top());
}

QRect BarWindow::outerRect() const {
    // A caption and thin sides, until the window manager tells the frame it drew.
    constexpr QMargins kFrameEstimate{4, 24, 4, 4};
    QMargins f;
    if (!m_barMode)
        f = frame().isNull() ? kFrameEstimate : frame();
    return QRect(outerPosition(), m_bar.size().grownBy(f));
}

void BarWindow::placeOuter(QPoint outer) {
    if (!m_placedBySystem || m_barMode) {
        m_bar.move(outer);
        return;
    }
    const QMargins f = frame();
    m_bar.setGeometry(QRect(outer + QPoint(f.left(), f.top()), m_bar.size()));
}

void BarWindow::keepCaptionOnScreen(int triesLeft) {
    if (m_barMode)
        return;
    const QMargins f = frame();
    if (f.isNull()) {
        if (triesLeft > 0)
            QTimer::singleShot(kFrameTryMs, &m_bar,
                               [this, triesLeft] { keepCaptionOnScreen(triesLeft - 1); });
        return;
    }
    const QPoint client = m_bar.geometry().topLeft();
    const std::optional<int> top = screenTopAt(client);
    if (top && client.y() - f.top() < *top)
        m_bar.setGeometry(QRect(QPoint(client.x(), *top + f.top()), m_bar.size()));
}

} // namespace dudi
