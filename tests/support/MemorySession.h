#pragma once
// A settings store session over an in-memory registry, scripted to fail as real stores do.
// Plain C++: the core tests use it as the window tests do.

#include <optional>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "core/MemoryStore.h"
#include "core/RegistryModel.h"
#include "ports/StoreSession.h"

namespace dudi::fakes {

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

} // namespace dudi::fakes
