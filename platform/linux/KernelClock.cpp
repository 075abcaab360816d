/*
 * Steps the kernel's real-time clock and checks whether this process holds CAP_SYS_TIME. The check
 * reads the effective set through the raw capget system call. step moves the clock by a relative
 * offset: it reads the clock, adds the offset and writes the result back. EPERM is reported as
 * NoPermission and any other failure as NotSet with the system's text.
 */
#include "platform/linux/KernelClock.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace dudi {
namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;

class RealtimeClock final : public KernelClock {
public:
    bool holdsTimePrivilege() const override {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        // If capget fails, the process is treated as lacking the privilege.
        if (syscall(SYS_capget, &header, data) != 0)
            return false;
        return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
    }

    ClockSetOutcome step(std::int64_t stepUs) override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // For example, 10 s and 999'999'500 ns plus a 2 µs step gives 11'000'001 µs, which becomes
        // 11 s and 1000 ns; the sub-microsecond part is dropped.
        std::int64_t us = std::int64_t{now.tv_sec} * kUsPerSecond + now.tv_nsec / 1000 + stepUs;
        timespec target{};
        target.tv_sec = static_cast<time_t>(us / kUsPerSecond);
        target.tv_nsec = static_cast<long>(us % kUsPerSecond * 1000);
        if (clock_settime(CLOCK_REALTIME, &target) == 0)
            return {ClockFate::Set, {}};
        if (errno == EPERM)
            return {ClockFate::NoPermission, {}};
        return {ClockFate::NotSet, std::strerror(errno)};
    }
};

} // namespace

std::unique_ptr<KernelClock> makeKernelClock() {
    return std::make_unique<RealtimeClock>();
}

} // namespace dudi
