/*
 * Answers the start-up log's system questions: the zone bias and today's local date come through
 * the borrowed clock, and the OS version is parsed from Qt's kernel version and product name.
 */
#include "platform/SystemServices.h"

#include "core/BarStartup.h"

#include <QString>
#include <QSysInfo>

namespace dudi {
namespace {

class QtSystemFacts final : public SystemFacts {
public:
    explicit QtSystemFacts(const Clock& clock) : m_clock(clock) {}

    int zoneBiasMinutes() const override { return m_clock.zoneBiasMinutes(); }
    OsVersion osVersion() const override {
        return parseOsVersion(QSysInfo::kernelVersion().toStdString(),
                              QSysInfo::prettyProductName().toStdString());
    }
    CivilDate today() const override { return localDate(m_clock.nowLocal()); }

private:
    const Clock& m_clock;
};

} // namespace

std::unique_ptr<SystemFacts> makeSystemFacts(const Clock& clock) {
    return std::make_unique<QtSystemFacts>(clock);
}

} // namespace dudi
