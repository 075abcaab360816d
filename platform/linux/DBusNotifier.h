#pragma once
// Notifications through org.freedesktop.Notifications on the session bus.

#include "ports/DesktopNotifier.h"

namespace dudi {

class DBusNotifier final : public DesktopNotifier {
public:
    void notify(const AlertNotice& notice, std::uint32_t replaces, Shown shown,
                Failed failed) override;
};

} // namespace dudi
