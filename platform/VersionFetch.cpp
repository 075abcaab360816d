/*
 * Starts HTTP(S) fetches through a network module loaded on first use, with one PendingFetch per
 * request. The PendingFetch is a child of the caller's context and is the pointer the module hands
 * back to ended. ended turns status and body into a FetchResult, schedules the object's deletion
 * and calls done. If the context is destroyed first, the PendingFetch destructor cancels the
 * module's fetch, so done is never called.
 */
#include "platform/VersionFetch.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QTimer>

#include <utility>

#include "platform/ProgramModules.h"

namespace dudi {
namespace {

FetchResult failed(const std::string& detail, std::string reason) {
    // The message is built by errorMessage from a NetworkError carrying the detail, and the reason
    // travels in the last field.
    return {
        FetchStatus::Failed, {}, errorMessage("ERROR: ", NetworkError(detail)), std::move(reason)};
}

/// One fetch under way, owned by the caller's context: destroying the context drops it.
class PendingFetch final : public QObject {
public:
    PendingFetch(QObject* context, VersionFetch::Done done, DudiFetchCancelFn cancel)
        : QObject(context), m_done(std::move(done)), m_cancel(cancel) {}

    ~PendingFetch() override {
        if (m_fetch)
            m_cancel(m_fetch);
    }

    void started(DudiFetch* fetch) { m_fetch = fetch; }

    static void ended(void* caller, int status, const char* text, long long length,
                      const char* reason) {
        auto* self = static_cast<PendingFetch*>(caller);
        // m_fetch is cleared first so the destructor does not cancel a fetch that has already
        // ended.
        self->m_fetch = nullptr;
        const std::string body(text, static_cast<std::size_t>(length));
        FetchResult result;
        if (status == DudiFetchFailed)
            result = failed(body, reason);
        else
            result = {static_cast<FetchStatus>(status), body, {}, {}};
        // done is moved out before deleteLater and the call, so it stays alive even if done
        // destroys the context and this object with it.
        const VersionFetch::Done done = std::move(self->m_done);
        self->deleteLater();
        done(result);
    }

private:
    VersionFetch::Done m_done;
    DudiFetchCancelFn m_cancel;
    DudiFetch* m_fetch = nullptr;
};

} // namespace

VersionFetch::VersionFetch(QString moduleDir) : m_moduleDir(std::move(moduleDir)) {}

void VersionFetch::loadModule() {
    // m_start is set only after both functions resolve, so a failed load is tried again at the
    // next fetch.
    if (m_start)
        return;
    loadProgramModule<NetworkError>(m_module, m_moduleDir, kFetchModuleName, "no network access");
    const auto start = reinterpret_cast<DudiFetchStartFn>(m_module.resolve("dudi_fetch_start"));
    m_cancel = reinterpret_cast<DudiFetchCancelFn>(m_module.resolve("dudi_fetch_cancel"));
    if (!start || !m_cancel)
        throw NetworkError("the network module " + m_module.fileName().toStdString() +
                           " is not the program's");
    m_start = start;
}

void VersionFetch::fetch(const std::string& address, QObject* context, Done done) {
    try {
        loadModule();
    } catch (const NetworkError& e) {
        // Answered from the event loop all the same, as a fetch that failed at once.
        QTimer::singleShot(0, context, [done = std::move(done), reason = std::string(e.what())] {
            done(failed(reason, "no network access"));
        });
        return;
    }
    // The pending object exists before the module starts, since it is the caller pointer the
    // module passes back to ended.
    auto* pending = new PendingFetch(context, std::move(done), m_cancel);
    pending->started(m_start(address.c_str(), kFetchTimeoutMs, kVersionTextLimit,
                             &PendingFetch::ended, pending));
}

} // namespace dudi
