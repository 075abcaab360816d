#include "ui/WindowPlacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <charconv>

#include "ui/WindowPlacement.h"
#include "ui/WindowShowing.h"

namespace dudi {
namespace {

// A frame not yet drawn by the window manager is taken as this big: a caption and thin sides.
constexpr QMargins kFrameEstimate{4, 24, 4, 4};

QMargins frameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    return known.isNull() ? kFrameEstimate : known;
}

// Where the window's frame stands, from the frame the window system reports now: QWidget::pos()
// can still leave out a frame drawn after a move and give the inner corner instead.
QPoint outerPosition(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

std::optional<int> integerAt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QPoint> positionFromText(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string_view all(text);
    const auto x = integerAt(all.substr(0, comma));
    const auto y = integerAt(all.substr(comma + 1));
    // Far beyond any desktop: a hand-edited or damaged value, not a place.
    constexpr int kFar = 1 << 20;
    if (!x || !y || std::abs(*x) > kFar || std::abs(*y) > kFar)
        return std::nullopt;
    return QPoint(*x, *y);
}

std::string positionText(QPoint position) {
    return std::to_string(position.x()) + "," + std::to_string(position.y());
}

WindowPlacer::WindowPlacer(std::function<QRect()> barOuter, QObject* parent)
    : QObject(parent), m_barOuter(std::move(barOuter)) {}

void WindowPlacer::manage(QWidget* window, std::string* stored) {
    if (m_windows.contains(window))
        return;
    m_windows.insert(window, Managed{window->pos(), stored, std::nullopt});
    window->installEventFilter(this);
}

void WindowPlacer::show(QWidget* window) {
    const auto it = m_windows.find(window);
    if (it != m_windows.end() && !window->isVisible()) {
        const QRect bar = m_barOuter();
        const QScreen* screen = QGuiApplication::screenAt(bar.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        PlacementRequest request;
        request.outer = window->size().grownBy(frameOf(window));
        request.designed = it->designed;
        request.stored = positionFromText(*it->stored);
        request.bar = bar;
        if (screen)
            request.screen = screen->availableGeometry();
        for (const QScreen* s : QGuiApplication::screens())
            request.screens << s->geometry();
        for (auto other = m_windows.begin(); other != m_windows.end(); ++other)
            if (other.key() != window && other.key()->isVisible())
                request.taken << other.key()->frameGeometry();
        const QPoint at = placeWindow(request);
        window->move(at);
        it->placedAt = at;
    }
    showAndBringForward(window);
}

void WindowPlacer::record(QWidget* window, const Managed& managed) {
    // Only a window the player has moved keeps a place; the others are placed anew beside
    // the bar wherever it stands next time.
    const QPoint at = outerPosition(window);
    if (managed.placedAt && at != *managed.placedAt)
        *managed.stored = positionText(at);
}

void WindowPlacer::recordOpenWindows() {
    // A window shown anew may not know its frame yet and then reports its inner corner as its
    // place; what its last closing recorded stays then.
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
        if (it.key()->isVisible() && it.key()->frameGeometry() != it.key()->geometry())
            record(it.key(), *it);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        auto* window = static_cast<QWidget*>(watched);
        const auto it = m_windows.constFind(window);
        if (it != m_windows.constEnd())
            record(window, *it);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dudi
