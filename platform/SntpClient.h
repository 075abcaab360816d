#pragma once
// The clock sync's SNTP client: one exchange per request, the clock set when the reply is
// accepted, and the offset and delay of the latest full reply kept between requests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ports/ClockSetter.h"
#include "ports/SntpExchange.h"

namespace dudi {

/// How one synchronisation ended.
struct SyncReport {
    ExchangeResult::Kind kind = ExchangeResult::Kind::NoReply;
    /// What became of the clock (Set, NoPermission, AutomaticSyncOn, ServerUnsynchronised,
    /// NoReply, NotSet or Failed), with the reason where there is one.
    ClockSetOutcome clock;
};

class SntpClient {
public:
    /// Both services must outlive the client.
    SntpClient(SntpExchange& exchange, ClockSetter& setter);
    ~SntpClient();
    SntpClient(const SntpClient&) = delete;
    SntpClient& operator=(const SntpClient&) = delete;

    using Done = std::function<void(const SyncReport&)>;
    using Progress = std::function<void(ClockFate)>;

    /// One exchange, then the clock set if the reply is accepted; `done` is called once when
    /// both are over, `progress` with Setting when the system is asked to set the clock (which
    /// may ask the user first). Ignored while one is still running.
    void synchronise(Done done, Progress progress = {});
    /// Abandons a running synchronisation; its `done` is not called.
    void cancel();
    bool busy() const { return static_cast<bool>(m_done); }

    /// θ and δ of the latest full reply, zero before the first.
    std::int64_t offsetUs() const { return m_offsetUs; }
    std::int64_t delayUs() const { return m_delayUs; }

private:
    void exchanged(const ExchangeResult& result);
    void report(const SyncReport& report);

    SntpExchange& m_exchange;
    ClockSetter& m_setter;
    Done m_done;
    Progress m_progress;
    std::int64_t m_offsetUs = 0;
    std::int64_t m_delayUs = 0;
    // Answers that arrive after a cancel or after the client is gone find their run over.
    std::shared_ptr<unsigned> m_run = std::make_shared<unsigned>(0);
};

} // namespace dudi
