#pragma once
// Fetching the small version text file from the program's home page.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/AppError.h"
#include "core/UpdateCheck.h"

class QNetworkAccessManager;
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
inline constexpr std::int64_t kVersionTextLimit = 64 * 1024;

/// Fetches over HTTP(S) with QNetworkAccessManager on the caller's event loop, without blocking
/// it. Needs a QCoreApplication.
class VersionFetch {
public:
    using Done = std::function<void(const FetchResult&)>;

    VersionFetch();
    VersionFetch(const VersionFetch&) = delete;
    VersionFetch& operator=(const VersionFetch&) = delete;
    ~VersionFetch();

    /// Starts fetching the address. done is called exactly once, from the event loop, within
    /// about kFetchTimeoutMs, unless context is destroyed first (the fetch is then dropped).
    void fetch(const std::string& address, QObject* context, Done done);

private:
    // Made at the first fetch: most runs never check, and the manager is not free to create.
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace dudi
