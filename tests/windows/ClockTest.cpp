// The Windows clock back-end under the zone given in TZ (wine takes the zone from it): the zone
// bias is the one expected, and local time is UTC minus the bias, to within two seconds.
//   clock_test EXPECTED_BIAS_MINUTES
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/SystemServices.h"
#include "ports/Clock.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s EXPECTED_BIAS_MINUTES\n", argv[0]);
        return 2;
    }
    const int expectedBias = std::atoi(argv[1]);
    const auto clock = dudi::makeSystemClock();
    const int bias = clock->zoneBiasMinutes();
    const long long utcMs = static_cast<long long>(std::time(nullptr)) * 1000;
    const long long localMs = clock->nowLocal();
    const long long offBy = localMs - (utcMs - bias * 60000LL);
    std::printf("bias %d (expected %d), local time off by %lld ms\n", bias, expectedBias, offBy);
    return bias == expectedBias && offBy > -2000 && offBy < 2000 ? 0 : 1;
}
