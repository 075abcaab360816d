#pragma once
// Fakes of the services the windows use: a clock the test sets, a page opener that records.

#include <string>
#include <vector>

#include "core/AppError.h"
#include "platform/Clock.h"
#include "platform/PageOpener.h"

namespace dudi::testing {

class FakeClock final : public Clock {
public:
    LocalMs local = 0;
    int bias = 0;
    bool zoneFails = false;

    LocalMs nowLocal() const override { return local; }
    int zoneBiasMinutes() const override {
        if (zoneFails)
            throw PlatformError("zone information unavailable");
        return bias;
    }
    void advanceSeconds(int seconds) { local += LocalMs{seconds} * 1000; }
};

class RecordingPageOpener final : public PageOpener {
public:
    std::vector<std::string> opened;
    void open(const std::string& address) override { opened.push_back(address); }
};

/// Local ms on 2026-12-12 at the given time of day.
constexpr LocalMs localAt(int h, int m, int s, int ms = 0) {
    return 20434LL * 86400 * 1000 + ((LocalMs{h} * 60 + m) * 60 + s) * 1000 + ms;
}

} // namespace dudi::testing
