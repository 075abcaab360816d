#pragma once
// Fakes of the services the windows use: a clock the test sets, a page opener that records.

#include <optional>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "core/BarStartup.h"
#include "core/MemoryStore.h"
#include "core/RegistryModel.h"
#include "platform/Clock.h"
#include "platform/PageOpener.h"
#include "platform/StoreSession.h"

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
    int zoneBiasMinutes() const override { return bias; }
    OsVersion osVersion() const override { return {6, 1, 0, "Test System"}; }
    CivilDate today() const override { return {2026, 12, 12}; }
};

/// How the sessions of a MemorySession store behave beyond the eight operations.
struct StoreScript {
    bool failCommit = false;              // as a full disk would
    std::vector<std::string> unread;      // parts of the store that did not read
    KeptCopy kept;                        // what keepCopy() reports
    std::optional<std::string> copyFails; // keepCopy() raises this instead
    int copiesAsked = 0;
};

/// A settings store session over an in-memory registry that outlives it.
class MemorySession final : public StoreSession {
public:
    MemorySession(RegistryModel& model, StoreScript& script) : m_store(model), m_script(script) {}

    bool keyExists(std::string_view path) override { return m_store.keyExists(path); }
    bool openKey(std::string_view path, bool create) override {
        return m_store.openKey(path, create);
    }
    bool valueExists(std::string_view name) override { return m_store.valueExists(name); }
    std::int32_t readInteger(std::string_view name) override { return m_store.readInteger(name); }
    std::string readString(std::string_view name) override { return m_store.readString(name); }
    void writeInteger(std::string_view name, std::int32_t v) override {
        m_store.writeInteger(name, v);
    }
    void writeString(std::string_view name, std::string_view v) override {
        m_store.writeString(name, v);
    }
    void closeKey() override { m_store.closeKey(); }
    void commit() override {
        if (m_script.failCommit)
            throw StoreError("disk full");
    }
    std::vector<std::string> unreadParts() const override { return m_script.unread; }
    KeptCopy keepCopy() override {
        ++m_script.copiesAsked;
        if (m_script.copyFails)
            throw StoreError(*m_script.copyFails);
        return m_script.kept;
    }

private:
    MemoryStore m_store;
    StoreScript& m_script;
};

/// Local ms on 2026-12-12 at the given time of day.
constexpr LocalMs localAt(int h, int m, int s, int ms = 0) {
    return 20434LL * 86400 * 1000 + ((LocalMs{h} * 60 + m) * 60 + s) * 1000 + ms;
}

} // namespace dudi::fakes
