#pragma once
// The plain C interface of the loadable network module: the web fetch of the update check and
// the UDP socket of Clock Sync. The network stack (Qt Network and the system's libraries under
// it) is loaded only when the first check or synchronisation starts, so that a bar that never
// uses them never pays for them. No C++ exception or type crosses this boundary.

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

struct DudiUdp;

/// The server's name is resolved and the socket is bound: address is the server's address as
/// text (IPv4 preferred), and the caller may now send.
using DudiUdpReadyFn = void (*)(void* caller, const char* address);
/// A datagram arrived, from the address and port given. The caller may close the socket here.
using DudiUdpDatagramFn = void (*)(void* caller, const unsigned char* data, long long length,
                                   const char* fromAddress, int fromPort);
/// Resolving or binding failed, for the reason given; nothing else follows.
using DudiUdpFailedFn = void (*)(void* caller, const char* reason);
/// Resolves host and opens a UDP socket for talking to it at port; answers from the event loop.
using DudiUdpOpenFn = DudiUdp* (*)(const char* host, int port, DudiUdpReadyFn ready,
                                   DudiUdpDatagramFn datagram, DudiUdpFailedFn failed,
                                   void* caller);
/// Sends one datagram to the resolved server: nullptr when it went, else why not (valid until
/// the next call).
using DudiUdpSendFn = const char* (*)(DudiUdp* udp, const unsigned char* data, long long length);
/// Closes the socket, also from inside its own callbacks; no callback follows.
using DudiUdpCloseFn = void (*)(DudiUdp* udp);

} // extern "C"

namespace dudi {

inline constexpr const char* kFetchModuleName = "dudi_fetch";

} // namespace dudi
