#include "platform/X11Launch.h"

namespace dudi {

// Windows launches carry no startup id.
void completeX11Launch(QWindow&, const std::string&) {}

} // namespace dudi
