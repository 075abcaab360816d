#pragma once
// A desktop session for tests: it remembers whether it starts the program, or refuses.

#include "core/AppError.h"
#include "ports/Autostart.h"

namespace dudi::fakes {

class FakeAutostart final : public Autostart {
public:
    bool enabled = false;
    bool refuses = false;
    int changes = 0;

    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override {
        if (refuses)
            throw PlatformError("the session refused");
        ++changes;
        enabled = on;
    }
};

} // namespace dudi::fakes
