/*
 * Builds the startup-notification remove message and cuts it into zero-padded 20-byte
 * client-message payloads.
 */
#include "core/StartupNotice.h"

#include <algorithm>

namespace dudi {

// Escaping each quote and backslash keeps an id such as a"b inside its quotes: remove: ID="a\"b".
std::string startupRemoveMessage(std::string_view startupId) {
    std::string message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    return message;
}

std::vector<std::array<char, kStartupChunk>> startupMessageChunks(std::string_view message) {
    std::vector<std::array<char, kStartupChunk>> chunks;
    // The closing zero byte belongs to the message.
    const std::size_t total = message.size() + 1;
    // A 20-byte message plus its zero byte needs 21 bytes, so it gives two chunks, the second all
    // zeros; an empty message gives one zero chunk.
    for (std::size_t at = 0; at < total; at += kStartupChunk) {
        std::array<char, kStartupChunk> chunk{};
        // Past the text, take is 0, and the chunk's zero fill serves as the closing byte.
        const std::size_t take =
            at < message.size() ? std::min(kStartupChunk, message.size() - at) : 0;
        std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(at), take, chunk.begin());
        chunks.push_back(chunk);
    }
    return chunks;
}

} // namespace dudi
