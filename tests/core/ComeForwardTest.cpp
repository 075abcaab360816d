/*
 * Checks the one-line come-forward request and its reader. comeForwardRequest writes the verb,
 * then an optional activation token and startup id as name=value fields with percent escapes,
 * ended by one newline. readComeForwardRequest turns such a line back into tokens or refuses it,
 * and the round trip must give back the same line. startupIdTime takes the launch time out of a
 * startup id.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ComeForward.h"

using namespace dudi;

// Space, slash, equals sign and percent are escaped as %20, %2F, %3D and %25. A token holding a
// control character, or one of kLongestComeForwardRequest bytes, is dropped and leaves a line
// without that field.
TEST(ComeForward, RequestLinesCarryTheTokens) {
    struct Case {
        const char* what;
        LaunchTokens tokens;
        const char* line;
    } cases[] = {
        {"no tokens: the line earlier versions know", {}, "come-forward\n"},
        {"a Wayland token", {"0123abcdef", ""}, "come-forward xdg-activation-token=0123abcdef\n"},
        {"an X11 startup id, encoded",
         {"", "host-1234-5_TIME 42/x=y%"},
         "come-forward desktop-startup-id=host-1234-5_TIME%2042%2Fx%3Dy%25\n"},
        {"both", {"t", "s"}, "come-forward xdg-activation-token=t desktop-startup-id=s\n"},
        {"a token with a control character is none",
         {"a\nb", "ok"},
         "come-forward desktop-startup-id=ok\n"},
        {"a token too long to send is left out",
         {std::string(kLongestComeForwardRequest, 'a'), ""},
         "come-forward\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = comeForwardRequest(c.tokens);
        EXPECT_EQ(line, c.line);
        // What the running bar reads back: what was sent.
        const auto read = readComeForwardRequest(line);
        ASSERT_TRUE(read.has_value());
        // Re-encoding what was read must reproduce the line byte for byte, so no field is lost or
        // altered on the way.
        EXPECT_EQ(comeForwardRequest(*read), line);
    }
}

TEST(ComeForward, EveryByteOfATokenSurvivesTheLine) {
    // Every byte from 0x20 to 0xFF except 0x7F goes into the activation token, and the startup id
    // carries a multi-byte character.
    std::string all;
    for (int c = 0x20; c < 0x100; ++c)
        if (c != 0x7F)
            all += static_cast<char>(c);
    const LaunchTokens tokens{all, "id-é_TIME7"};
    const std::string line = comeForwardRequest(tokens);
    // Position 13 is just past "come-forward ", so the first raw space after it must be the one
    // before the second field; the encoded token therefore holds no space.
    EXPECT_EQ(line.find(' ', 13), line.find(" desktop-startup-id="));
    EXPECT_EQ(readComeForwardRequest(line), tokens);
}

// The reader is strict about shape: exactly one space before each field, a name and an equals
// sign, two hex digits per escape, no control byte raw or escaped, and one newline at the very end
// with nothing after it. It is lenient about content: unknown names are skipped, a repeated name
// keeps its last value, and an empty value means no token.
TEST(ComeForward, LinesThatAreNoRequest) {
    struct Case {
        const char* what;
        std::string line;
        bool request;
        LaunchTokens tokens;
    } cases[] = {
        {"unknown fields are passed over",
         "come-forward later=1 xdg-activation-token=a\n",
         true,
         {"a", ""}},
        {"a field given twice: the last counts",
         "come-forward xdg-activation-token=a xdg-activation-token=b\n",
         true,
         {"b", ""}},
        {"an empty value", "come-forward desktop-startup-id=\n", true, {}},
        {"no line end", "come-forward", false, {}},
        {"another verb", "go-away\n", false, {}},
        {"verb run on", "come-forwards\n", false, {}},
        {"two spaces", "come-forward  xdg-activation-token=a\n", false, {}},
        {"trailing space", "come-forward \n", false, {}},
        {"field without value", "come-forward xdg-activation-token\n", false, {}},
        {"field without name", "come-forward =a\n", false, {}},
        {"cut escape", "come-forward xdg-activation-token=a%4\n", false, {}},
        {"bad escape", "come-forward xdg-activation-token=%G1\n", false, {}},
        {"escaped line end", "come-forward xdg-activation-token=a%0Ab\n", false, {}},
        {"escaped zero byte", "come-forward xdg-activation-token=a%00b\n", false, {}},
        {"raw control character", "come-forward xdg-activation-token=a\tb\n", false, {}},
        {"too long",
         "come-forward x=" + std::string(kLongestComeForwardRequest, 'a') + "\n",
         false,
         {}},
        {"second line", "come-forward\ncome-forward\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = readComeForwardRequest(c.line);
        ASSERT_EQ(read.has_value(), c.request);
        if (read) {
            EXPECT_EQ(*read, c.tokens);
        }
    }
}

// The time is the decimal after the last _TIME. It must be nothing but digits and fit in 32 bits,
// so 4294967295 is read and 4294967296 is not.
TEST(ComeForward, LaunchTimeOfAStartupId) {
    struct Case {
        const char* id;
        std::optional<std::uint32_t> time;
    } cases[] = {
        {"openbox/dudiraridav/1234-0-host_TIME98765", 98765u},
        {"x_TIME1_TIME2", 2u},
        {"_TIME4294967295", 4294967295u},
        {"_TIME4294967296", std::nullopt},
        {"no-time-here", std::nullopt},
        {"host_TIME", std::nullopt},
        {"host_TIME12a", std::nullopt},
        {"host_TIME-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(startupIdTime(c.id), c.time);
    }
}
