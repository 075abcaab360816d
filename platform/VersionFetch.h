#pragma once
// Fetching the small version text file from the program's home page.

#include <QLibrary>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "core/AppError.h"
#include "core/UpdateCheck.h"
#include "platform/fetch/FetchModule.h"

class QObject;

namespace dudi {

/// A failure of the network below a fetch: no route, refused, reset, TLS, ...
class NetworkError : public AppError {
public:
    using AppError::AppError;
    const char* typeName() const noexcept override { return "NetworkError"; }
};

inline constexpr int kFetchTimeoutMs = 2000;
/// The most of the file that is read: a version is a short line, and a server that sends
/// megabytes must not fill the memory.
inline constexpr std::int64_t kVersionTextLimit = std::int64_t{64} * 1024;

/// Fetches over HTTP(S) on the caller's event loop, without blocking it. The network stack is
/// a module beside the program, loaded at the first fetch. Needs a QCoreApplication.
class VersionFetch {
public:
    using Done = std::function<void(const FetchResult&)>;

    /// moduleDir: where the fetch module lies; the program's own folder when empty.
    explicit VersionFetch(QString moduleDir = QString());
    VersionFetch(const VersionFetch&) = delete;
    VersionFetch& operator=(const VersionFetch&) = delete;

    /// Starts fetching the address. done is called exactly once, from the event loop, within
    /// about kFetchTimeoutMs, unless context is destroyed first (the fetch is then dropped).
    void fetch(const std::string& address, QObject* context, Done done);

private:
    void loadModule();

    QString m_moduleDir;
    QLibrary m_module;
    DudiFetchStartFn m_start = nullptr;
    DudiFetchCancelFn m_cancel = nullptr;
};

} // namespace dudi
