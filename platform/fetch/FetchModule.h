#pragma once
// The plain C interface of the loadable web fetch. The network stack (Qt Network and the
// system's libraries under it) is loaded only when the first update check starts, so that a
// bar that never checks never pays for it. No C++ exception or type crosses this boundary.

extern "C" {

struct DudiFetch;

/// How a fetch ended; the numbers of dudi::FetchStatus.
enum DudiFetchStatus {
    DudiFetchText = 0,
    DudiFetchTimeout = 1,
    DudiFetchNotFound = 2,
    DudiFetchFailed = 3
};

/// Called once when a fetch ends, from the event loop: text (Text) or what failed (Failed) as
/// UTF-8 of the given length, and for Failed a few words on why ("host not found") for the
/// player, as a NUL-terminated text. The fetch is over when it returns.
using DudiFetchDoneFn = void (*)(void* caller, int status, const char* text, long long length,
                                 const char* reason);
/// Starts fetching the address: done(caller, ...) within timeoutMs, keeping at most limit bytes
/// of the body.
using DudiFetchStartFn = DudiFetch* (*)(const char* address, int timeoutMs, long long limit,
                                        DudiFetchDoneFn done, void* caller);
/// Drops a fetch that has not ended; done is then never called.
using DudiFetchCancelFn = void (*)(DudiFetch* fetch);

} // extern "C"

namespace dudi {

inline constexpr const char* kFetchModuleName = "dudi_fetch";

} // namespace dudi
