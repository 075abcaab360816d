#pragma once
// One SNTP request and its reply, the time query of the clock sync window.

#include <functional>
#include <string>

#include "core/Sntp.h"

namespace dudi {

struct ExchangeResult {
    enum class Kind {
        Reply,   ///< the server's answer to our request arrived; see measurement
        NoReply, ///< nothing acceptable arrived in time: not an error
        Failed,  ///< the exchange could not be made; see error
    };
    Kind kind = Kind::NoReply;
    SntpMeasurement measurement;
    std::string error;
};

class SntpExchange {
public:
    using Done = std::function<void(const ExchangeResult&)>;

    SntpExchange() = default;
    SntpExchange(const SntpExchange&) = delete;
    SntpExchange& operator=(const SntpExchange&) = delete;
    virtual ~SntpExchange() = default;

    /// Starts one exchange; `done` is called once, from the event loop, when it ends.
    virtual void run(Done done) = 0;
    /// Abandons a running exchange; its `done` is not called.
    virtual void cancel() = 0;
};

} // namespace dudi
