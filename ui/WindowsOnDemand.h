#pragma once
// Windows made the first time the player opens them and kept for the rest of the run: a bar
// whose tools and options are never asked for never builds them, and starts and rests lighter.

#include <functional>
#include <memory>
#include <utility>

#include "ui/WindowBuffers.h"
#include "ui/WindowShowing.h"

namespace dudi {

template <class Window> class OnDemand {
public:
    using Maker = std::function<std::unique_ptr<Window>()>;

    explicit OnDemand(Maker make) : m_make(std::move(make)) {}

    /// The window, made now if it was not yet; once closed it holds no drawing buffers.
    Window& get() {
        if (!m_window) {
            m_window = m_make();
            releaseBuffersWhenHidden({m_window.get()});
        }
        return *m_window;
    }
    /// Shows it, made first if need be, and brings it forward.
    void open() { showAndBringForward(&get()); }

private:
    Maker m_make;
    std::unique_ptr<Window> m_window;
};

} // namespace dudi
