#pragma once
// Showing a window that lives for the whole run: shown when hidden, brought forward when open.

#include <QWidget>

namespace dudi {

inline void showAndBringForward(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace dudi
