#pragma once
// Fakes of the clock sync's services: a clock setter that records and never touches a clock,
// and an exchange that answers when the test says so.

#include <utility>
#include <vector>

#include "ports/ClockSetter.h"
#include "ports/SntpExchange.h"

namespace dudi::fakes {

class RecordingClockSetter final : public ClockSetter {
public:
    std::vector<ClockCorrection> corrections;
    ClockSetOutcome outcome{ClockFate::Set, {}};
    /// When set, the answer waits for answer(), as a password prompt would.
    bool answerLater = false;

    void setClock(const ClockCorrection& correction, Done done) override {
        corrections.push_back(correction);
        if (answerLater)
            m_pending = std::move(done);
        else
            done(outcome);
    }
    void answer() {
        if (Done done = std::exchange(m_pending, nullptr))
            done(outcome);
    }

private:
    Done m_pending;
};

class ScriptedExchange final : public SntpExchange {
public:
    int runs = 0;
    int cancels = 0;

    void run(Done done) override {
        ++runs;
        m_done = std::move(done);
    }
    void cancel() override {
        ++cancels;
        m_done = nullptr;
    }
    bool waiting() const { return static_cast<bool>(m_done); }
    /// Ends the running exchange with the result.
    void answer(const ExchangeResult& result) {
        if (Done done = std::exchange(m_done, nullptr))
            done(result);
    }

private:
    Done m_done;
};

/// A reply's result with the given offset and delay, accepted unless told otherwise.
inline ExchangeResult replyResult(std::int64_t offsetUs, std::int64_t delayUs = 2000,
                                  ReplyVerdict verdict = ReplyVerdict::Accepted) {
    ExchangeResult r;
    r.kind = ExchangeResult::Kind::Reply;
    r.measurement.t1 = 1'000'000;
    r.measurement.t4 = r.measurement.t1 + delayUs / 1000;
    r.measurement.offsetUs = offsetUs;
    r.measurement.delayUs = delayUs;
    r.measurement.verdict = verdict;
    return r;
}

inline ExchangeResult failedResult(std::string error) {
    ExchangeResult r;
    r.kind = ExchangeResult::Kind::Failed;
    r.error = std::move(error);
    return r;
}

} // namespace dudi::fakes
