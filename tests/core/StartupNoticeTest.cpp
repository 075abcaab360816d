/*
 * Tests how a startup remove message is built and split: startupRemoveMessage quotes the ID, and
 * startupMessageChunks cuts the text into pieces of kStartupChunk bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StartupNotice.h"

using namespace dudi;

// Backslash and double quote are escaped with a backslash. Spaces and other characters pass as
// written, and an empty ID gives empty quotes.
TEST(StartupNotice, RemoveMessageQuotesTheId) {
    struct Case {
        const char* id;
        const char* message;
    } cases[] = {
        {"openbox/dudiraridav/7-0-host_TIME1234",
         R"(remove: ID="openbox/dudiraridav/7-0-host_TIME1234")"},
        {"with space", R"(remove: ID="with space")"},
        {R"(q"b\e)", R"(remove: ID="q\"b\\e")"},
        {"", R"(remove: ID="")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(startupRemoveMessage(c.id), c.message);
    }
}

// Put back together as the desktop does, up to the first zero byte, the chunks give the message.
TEST(StartupNotice, ChunksCarryTheMessageAndItsClosingZero) {
    // A chunk count of length / kStartupChunk + 1 means a message that exactly fills its chunks
    // still gets one more, for the closing zero. Every byte past the message must be zero.
    for (const std::size_t length : {0u, 1u, 19u, 20u, 21u, 39u, 40u, 57u}) {
        SCOPED_TRACE(length);
        std::string message;
        for (std::size_t i = 0; i < length; ++i)
            message += static_cast<char>('a' + i % 26);
        const auto chunks = startupMessageChunks(message);
        EXPECT_EQ(chunks.size(), length / kStartupChunk + 1);
        std::string joined;
        for (const auto& chunk : chunks)
            joined.append(chunk.data(), chunk.size());
        EXPECT_EQ(joined.substr(0, length), message);
        EXPECT_EQ(joined.find_first_not_of('\0', length), std::string::npos);
    }
}
