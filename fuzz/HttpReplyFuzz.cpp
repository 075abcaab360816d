// Feeds arbitrary bytes to the update check's reply reader, whole and in pieces whose sizes
// the input chooses. The reader must come to the same end either way, keep no more body than
// its bound, and report a status only from a status line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/fetch/HttpReply.h"

namespace {

constexpr dudi::HttpReplyLimits kLimits{.headerBytes = 512, .headerLines = 8, .body = 64};

dudi::HttpReplyReader readWhole(std::string_view bytes) {
    dudi::HttpReplyReader reader(kLimits);
    reader.feed(bytes);
    reader.end();
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the piece sizes (1 to 16 bytes), the rest is the reply.
    const std::size_t step = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const dudi::HttpReplyReader whole = readWhole(bytes);
    dudi::HttpReplyReader pieces(kLimits);
    for (std::size_t at = 0; at < bytes.size(); at += step)
        pieces.feed(bytes.substr(at, std::min(step, bytes.size() - at)));
    pieces.end();

    if (whole.state() != pieces.state() || whole.status() != pieces.status() ||
        whole.body() != pieces.body() || whole.location() != pieces.location())
        std::abort();
    if (whole.body().size() > kLimits.body ||
        whole.state() == dudi::HttpReplyReader::State::Reading)
        std::abort();
    if (whole.state() == dudi::HttpReplyReader::State::Complete &&
        (whole.status() < 200 || whole.status() > 999))
        std::abort();
    return 0;
}
