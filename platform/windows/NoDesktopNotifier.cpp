#include "platform/SystemServices.h"

namespace dudi {

// Windows has no freedesktop notification service; the own pop-up shows every alert.
std::unique_ptr<DesktopNotifier> makeDesktopNotifier() {
    return nullptr;
}

} // namespace dudi
