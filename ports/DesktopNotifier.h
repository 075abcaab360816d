#pragma once
// Desktop notifications: the desktop's own bubbles, where it offers them.

#include <cstdint>
#include <functional>
#include <string>

#include "core/AlertDisplay.h"

namespace dudi {

class DesktopNotifier {
public:
    /// The desktop took the notice under this id.
    using Shown = std::function<void(std::uint32_t id)>;
    /// Nobody took it (no notification service, or it refused); why, in words.
    using Failed = std::function<void(const std::string& why)>;

    DesktopNotifier() = default;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;
    virtual ~DesktopNotifier() = default;

    /// Shows a notice in place of the one with id replaces (0: a new one). Never waits: one of
    /// the two answers comes later, on the calling thread.
    virtual void notify(const AlertNotice& notice, std::uint32_t replaces, Shown shown,
                        Failed failed) = 0;
};

} // namespace dudi
