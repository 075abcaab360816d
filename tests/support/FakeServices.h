#pragma once
// Fakes of the ports the bar and the windows use: a clock the test sets, a page opener that
// records, fixed system facts. Plain C++: the core tests use them too.

#include <optional>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "ports/Clock.h"
#include "ports/PageOpener.h"
#include "ports/StoreSession.h"
#include "ports/SystemFacts.h"
#include "tests/support/MemorySession.h"

namespace dudi::fakes {

class FakeClock final : public Clock {
public:
    LocalMs local = 0;
    int bias = 0;
    bool zoneFails = false;
    mutable int failingReads = 0; // the next reads of the time raise

    LocalMs nowLocal() const override {
        if (failingReads > 0) {
            --failingReads;
            throw PlatformError("clock unreadable");
        }
        return local;
    }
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
    bool noBrowser = false; // every page is refused, as on a desktop without a browser
    void open(const std::string& address) override {
        opened.push_back(address);
        if (noBrowser)
            failed(address, "no web browser took it");
    }
};

class FakeSystemFacts final : public SystemFacts {
public:
    int bias = 0;
    OsVersion os{6, 1, 0, "Test System"};
    CivilDate date{2026, 12, 12};
    bool zoneFails = false;
    bool versionFails = false;

    int zoneBiasMinutes() const override {
        if (zoneFails)
            throw PlatformError("no zone");
        return bias;
    }
    OsVersion osVersion() const override {
        if (versionFails)
            throw PlatformError("no version");
        return os;
    }
    CivilDate today() const override { return date; }
};

/// Local ms on 2026-12-12 at the given time of day.
constexpr LocalMs localAt(int h, int m, int s, int ms = 0) {
    return 20434LL * kSecondsPerDay * 1000 + ((LocalMs{h} * 60 + m) * 60 + s) * 1000 + ms;
}

} // namespace dudi::fakes
