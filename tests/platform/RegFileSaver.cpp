// Saves the two generations of the large settings in turn, forever, into the file named on
// the command line; the interrupted-save test kills it at random moments.

#include <cstdio>
#include <string_view>

#include "platform/linux/RegFileStore.h"
#include "tests/platform/SaverSettings.h"

namespace {

class SilentLog final : public dudi::Logger {
public:
    void debuglog(std::string_view, std::string_view) noexcept override {}
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const dudi::RegistryModel generations[] = {dudi::testing_support::saverSettings(0),
                                               dudi::testing_support::saverSettings(1)};
    SilentLog log;
    for (int round = 1;; ++round) {
        dudi::RegFileStore store(QString::fromLocal8Bit(argv[1]), log, "saver");
        dudi::testing_support::writeThrough(generations[round % 2], store);
        store.commit();
    }
}
