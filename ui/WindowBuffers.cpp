#include "ui/WindowBuffers.h"

#include <QEvent>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dudi {
namespace {

// QWidget::destroy() is what releases a window's native side and keeps the widget; it is
// protected, so it is reached through a class that makes it public.
struct NativeSide : QWidget {
    using QWidget::destroy;
};

// What a closed window freed stays with the C library's heap, which keeps it for the next
// allocation; a bar that runs for days gives it back to the system.
void giveFreedMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The drawing buffer outlives the native window: QWidget::setBackingStore(nullptr) drops it
// and the next show makes a new one, but Qt keeps that member private. An explicit
// instantiation is the one place the language lets a private member be named; it hands the
// member to the friend function below.
template <void (QWidget::*Member)(QBackingStore*)> struct BackingStoreAccess {
    friend void dropBackingStore(QWidget* window) { (window->*Member)(nullptr); }
};
template struct BackingStoreAccess<&QWidget::setBackingStore>;
void dropBackingStore(QWidget* window);

class BufferRelease final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Closed by the window manager or the program, or hidden: once the hide is over the
        // window lets go. A minimised window stays visible and keeps everything.
        if (event->type() == QEvent::Hide) {
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [window] {
                if (window->isVisible())
                    return;
                // Qt destroys the native window of a closed window itself, not of a hidden one.
                if (window->testAttribute(Qt::WA_WState_Created))
                    (window->*&NativeSide::destroy)(true, true);
                if (window->backingStore()) {
                    dropBackingStore(window);
                    giveFreedMemoryBack();
                }
            });
        }
        return false;
    }
};

} // namespace

void releaseBuffersWhenHidden(std::initializer_list<QWidget*> windows) {
    for (QWidget* window : windows)
        window->installEventFilter(new BufferRelease(window));
}

} // namespace dudi
