#include "platform/SystemServices.h"
#include "ports/Clock.h"

#include <windows.h>

namespace dudi {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

class WinClock final : public Clock {
public:
    LocalMs nowLocal() const override {
        SYSTEMTIME t;
        GetLocalTime(&t);
        const long long days = daysFromCivil(t.wYear, t.wMonth, t.wDay);
        return ((days * 24 + t.wHour) * 60 + t.wMinute) * 60000LL + t.wSecond * 1000LL +
               t.wMilliseconds;
    }
    int zoneBiasMinutes() const override {
        TIME_ZONE_INFORMATION zone;
        // A failed query is no error: the bias is 0 and UTC is shown equal to local time.
        const DWORD result = GetTimeZoneInformation(&zone);
        return zoneBias(zoneStateOf(result), zone.Bias, zone.StandardBias, zone.DaylightBias);
    }
};

} // namespace

std::unique_ptr<Clock> makeSystemClock() {
    return std::make_unique<WinClock>();
}

} // namespace dudi
