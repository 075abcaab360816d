// Feeds arbitrary bytes to the settings-file parser. Every line it leaves out has a number and
// a reason, and what it took must write back to a text that reads whole, to the same settings,
// and writes to the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/RegFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dudi::RegParseResult parsed = dudi::parseRegFile(text);
    for (const dudi::RegLineProblem& problem : parsed.problems)
        if (problem.line == 0 || problem.reason.empty())
            std::abort();
    const std::string written = dudi::writeRegFile(parsed.model);
    const dudi::RegParseResult again = dudi::parseRegFile(written);
    if (!again.ok() || !(again.model == parsed.model) || dudi::writeRegFile(again.model) != written)
        std::abort();
    return 0;
}
