#pragma once
// The Linux clock setter: systemd's time service (org.freedesktop.timedate1) over the system
// bus, as the desktop's own settings set the clock; polkit decides and may ask for a password.

#include <QObject>
#include <QString>

#include <memory>

#include "platform/linux/KernelClock.h"
#include "ports/ClockSetter.h"

namespace dudi {

class TimedateClockSetter final : public QObject, public ClockSetter {
public:
    /// busAddress empty: the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket).
    /// The kernel clock is used only where no time service answers and the process holds
    /// CAP_SYS_TIME.
    explicit TimedateClockSetter(std::unique_ptr<KernelClock> kernel, QString busAddress = {},
                                 QObject* parent = nullptr);
    ~TimedateClockSetter() override;

    void setClock(const ClockCorrection& correction, Done done) override;

private:
    void withoutTimeService(std::int64_t stepUs, const Done& done);

    std::unique_ptr<KernelClock> m_kernel;
    QString m_busAddress;
    QString m_connectionName;
};

} // namespace dudi
