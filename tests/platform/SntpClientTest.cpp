/*
 * Drives SntpClient through a scripted network exchange and a recording clock setter, with no real
 * network or clock. Each test starts a run with synchronise, feeds a result in with
 * exchange.answer, and, when the setter is told to answer later, finishes it with setter.answer.
 * The checks cover the reports handed back, the corrections the setter received and the offset and
 * delay the client keeps.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/SntpClient.h"
#include "tests/support/FakeTimeSync.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// The exchange and setter are declared before the client, so they are already built when the
// client is constructed from them.
class SntpClientTest : public testing::Test {
protected:
    ScriptedExchange exchange;
    RecordingClockSetter setter;
    SntpClient client{exchange, setter};
    std::vector<SyncReport> reports;

    // Every report the client delivers is appended to reports, so a count shows how many runs
    // ended.
    void sync() {
        client.synchronise([this](const SyncReport& r) { reports.push_back(r); });
    }
};

} // namespace

TEST_F(SntpClientTest, AnAcceptedReplySetsTheClockToTheMeasuredValue) {
    sync();
    ASSERT_TRUE(exchange.waiting());
    EXPECT_TRUE(client.busy());
    // The offset and delay put into the reply come back unchanged: 250'000 and 40'000.
    const ExchangeResult result = replyResult(250'000, 40'000);
    exchange.answer(result);

    ASSERT_EQ(setter.corrections.size(), 1u);
    EXPECT_EQ(setter.corrections[0].newLocalUs, result.measurement.newLocalUs());
    EXPECT_EQ(setter.corrections[0].measuredAt, result.measurement.t4);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].clock.fate, ClockFate::Set);
    EXPECT_EQ(client.offsetUs(), 250'000);
    EXPECT_EQ(client.delayUs(), 40'000);
    EXPECT_FALSE(client.busy());
}

// One client and setter serve all three rounds; clearing reports keeps each round's check to its
// own single report.
TEST_F(SntpClientTest, TheSettersAnswerIsReported) {
    for (const ClockFate fate :
         {ClockFate::NoPermission, ClockFate::AutomaticSyncOn, ClockFate::NotSet}) {
        reports.clear();
        setter.outcome = {fate, "why"};
        sync();
        exchange.answer(replyResult(1000));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].clock.fate, fate);
        EXPECT_EQ(reports[0].clock.detail, "why");
    }
}

// All three verdicts come out as ServerUnsynchronised, yet offset and delay are still taken from
// the reply, while the setter gets no correction in any round.
TEST_F(SntpClientTest, ARefusedReplyIsMeasuredButLeavesTheClockAlone) {
    for (const ReplyVerdict verdict :
         {ReplyVerdict::Unsynchronised, ReplyVerdict::BadStratum, ReplyVerdict::NoTransmitTime}) {
        reports.clear();
        sync();
        exchange.answer(replyResult(-45'000, 3000, verdict));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].clock.fate, ClockFate::ServerUnsynchronised);
        EXPECT_EQ(client.offsetUs(), -45'000);
        EXPECT_EQ(client.delayUs(), 3000);
    }
    EXPECT_TRUE(setter.corrections.empty());
}

// After the first run stores -75'004'000, an empty result (NoReply) and a failed one leave offset,
// delay and the single correction as they were.
TEST_F(SntpClientTest, NoReplyAndFailuresKeepTheLastOffset) {
    sync();
    exchange.answer(replyResult(-75'004'000, 5000));
    sync();
    exchange.answer(ExchangeResult{});
    sync();
    exchange.answer(failedResult("host not found"));

    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].kind, ExchangeResult::Kind::NoReply);
    EXPECT_EQ(reports[1].clock.fate, ClockFate::NoReply);
    EXPECT_EQ(reports[2].kind, ExchangeResult::Kind::Failed);
    EXPECT_EQ(reports[2].clock.fate, ClockFate::Failed);
    EXPECT_EQ(reports[2].clock.detail, "host not found");
    EXPECT_EQ(client.offsetUs(), -75'004'000);
    EXPECT_EQ(client.delayUs(), 5000);
    EXPECT_EQ(setter.corrections.size(), 1u);
}

// A second synchronise while the first is busy starts no exchange, and the one answer yields one
// report.
TEST_F(SntpClientTest, OneSynchronisationAtATime) {
    sync();
    sync();
    EXPECT_EQ(exchange.runs, 1);
    exchange.answer(ExchangeResult{});
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SntpClientTest, SettingTheClockIsAnnouncedBeforeTheSystemIsAsked) {
    setter.answerLater = true;
    // The second field records how many corrections the setter had received at the moment of the
    // announcement.
    std::vector<std::pair<ClockFate, std::size_t>> progress; // with the setter's calls so far
    client.synchronise([this](const SyncReport& r) { reports.push_back(r); },
                       [&](ClockFate f) { progress.emplace_back(f, setter.corrections.size()); });
    exchange.answer(replyResult(1000));
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].first, ClockFate::Setting);
    EXPECT_EQ(progress[0].second, 0u);
    EXPECT_TRUE(reports.empty());
    setter.answer();
    EXPECT_EQ(reports.size(), 1u);

    progress.clear();
    client.synchronise([this](const SyncReport& r) { reports.push_back(r); },
                       [&](ClockFate f) { progress.emplace_back(f, 0); });
    exchange.answer(replyResult(1000, 2000, ReplyVerdict::Unsynchronised));
    EXPECT_TRUE(progress.empty()); // a refused reply asks nothing of the system
}

// Cancelling after the setter was asked cancels the exchange once and drops the setter's late
// answer.
TEST_F(SntpClientTest, ACancelledRunReportsNothingEvenWhenTheSetterAnswersLate) {
    setter.answerLater = true;
    sync();
    exchange.answer(replyResult(1000));
    ASSERT_EQ(setter.corrections.size(), 1u);
    client.cancel();
    EXPECT_EQ(exchange.cancels, 1);
    setter.answer();
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(client.busy());
}

TEST(SntpClientLifetime, ASetterAnsweringAfterTheClientIsGoneIsHarmless) {
    ScriptedExchange exchange;
    RecordingClockSetter setter;
    setter.answerLater = true;
    // The optional lets the client be destroyed while its setter still owes an answer.
    std::optional<SntpClient> client(std::in_place, exchange, setter);
    int reports = 0;
    client->synchronise([&](const SyncReport&) { ++reports; });
    exchange.answer(replyResult(1000));
    client.reset();
    setter.answer();
    EXPECT_EQ(reports, 0);
}
