/*
 * Runs one synchronisation at a time. synchronise stores the callbacks and starts the exchange.
 * exchanged turns the result into a report, or for an accepted reply asks the setter to set the
 * clock. report hands the report to the stored done once. m_done doubles as the busy flag, and
 * m_run is a run counter that decides whether a late setter answer still counts.
 */
#include "platform/SntpClient.h"

#include <utility>

namespace dudi {

SntpClient::SntpClient(SntpExchange& exchange, ClockSetter& setter)
    : m_exchange(exchange), m_setter(setter) {}

SntpClient::~SntpClient() {
    cancel();
}

void SntpClient::synchronise(Done done, Progress progress) {
    if (busy())
        return;
    m_done = std::move(done);
    m_progress = std::move(progress);
    m_exchange.run([this](const ExchangeResult& result) { exchanged(result); });
}

void SntpClient::cancel() {
    m_exchange.cancel();
    // Bumping the counter makes a pending setter callback see a different run number and drop its
    // answer.
    ++*m_run;
    m_done = nullptr;
    m_progress = nullptr;
}

void SntpClient::exchanged(const ExchangeResult& result) {
    switch (result.kind) {
    case ExchangeResult::Kind::Failed:
        report({result.kind, {ClockFate::Failed, result.error}});
        return;
    case ExchangeResult::Kind::NoReply:
        report({result.kind, {ClockFate::NoReply, {}}});
        return;
    case ExchangeResult::Kind::Reply:
        break;
    }
    const SntpMeasurement& m = result.measurement;
    // Offset and delay are kept for every reply, including one rejected just below.
    m_offsetUs = m.offsetUs;
    m_delayUs = m.delayUs;
    if (m.verdict != ReplyVerdict::Accepted) {
        report({result.kind, {ClockFate::ServerUnsynchronised, {}}});
        return;
    }
    // The weak pointer lets the callback tell whether the client still exists: once it is
    // destroyed, lock() yields null.
    const std::weak_ptr<unsigned> run = m_run;
    const unsigned thisRun = *m_run;
    if (m_progress)
        m_progress(ClockFate::Setting);
    m_setter.setClock({m.newLocalUs(), m.t4}, [this, run, thisRun](const ClockSetOutcome& o) {
        const std::shared_ptr<unsigned> current = run.lock();
        if (current && *current == thisRun)
            report({ExchangeResult::Kind::Reply, o});
    });
}

void SntpClient::report(const SyncReport& report) {
    // std::exchange clears m_done before the call, so busy() is false inside done and a new
    // synchronise may start from there.
    if (Done done = std::exchange(m_done, nullptr))
        done(report);
}

} // namespace dudi
