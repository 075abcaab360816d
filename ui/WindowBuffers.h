#pragma once
// Windows that live for the whole run but are seldom open give their drawing buffers back
// while they are closed.

#include <QWidget>

#include <initializer_list>

namespace dudi {

/// Whenever one of the windows is closed or hidden (not minimised), its native window and
/// the buffers it was drawn into go back to the system (the X server keeps a window's buffers
/// as long as the window exists). Its widgets stay, with everything the player typed or
/// chose; the next show makes a new native window where the old one was.
void releaseBuffersWhenHidden(std::initializer_list<QWidget*> windows);

} // namespace dudi
