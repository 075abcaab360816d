/*
 * Gives local time as UTC epoch milliseconds plus the zone's current offset, and the bias in
 * minutes as the negated offset. At UTC+2, for example, the bias is −120.
 */
#include "platform/SystemServices.h"
#include "ports/Clock.h"

#include <QDateTime>

namespace dudi {
namespace {

class QtClock final : public Clock {
public:
    LocalMs nowLocal() const override {
        const QDateTime now = QDateTime::currentDateTime();
        return now.toMSecsSinceEpoch() + qint64{now.offsetFromUtc()} * 1000;
    }
    int zoneBiasMinutes() const override {
        return -QDateTime::currentDateTime().offsetFromUtc() / 60;
    }
};

} // namespace

std::unique_ptr<Clock> makeSystemClock() {
    return std::make_unique<QtClock>();
}

} // namespace dudi
