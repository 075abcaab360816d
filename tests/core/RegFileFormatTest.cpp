/*
 * Checks writeRegFile and parseRegFile, which turn a RegistryModel into registry-editor text under
 * HKEY_CURRENT_USER and back. Written text must read back to an equal model and to the same text.
 * Reading accepts the editor's own variants. A line that does not read adds a RegLineProblem with
 * its 1-based line number, and the rest of the file is still taken. Two parameterised suites cover
 * hand-edited files and texts built to make a reader slow or greedy; the second also bounds heap
 * growth where glibc reports it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/AppError.h"
#include "core/RegFileFormat.h"

namespace dudi {
namespace {

// Key paths are kept without the HKEY_CURRENT_USER root and without a leading backslash; lookups
// accept them with one too.
const std::string kBase = "SOFTWARE\\Brindlewick\\dudiraridav\\";

} // namespace

// Prints a problem as "line N: reason" in failure messages. It lives in dudi rather than the
// anonymous namespace so googletest's argument-dependent lookup can find it.
void PrintTo(const RegLineProblem& p, std::ostream* os) {
    *os << "line " << p.line << ": " << p.reason;
}

namespace {

// Joins every problem into one failure message; it is empty when the parse had none.
std::string problemsOf(const RegParseResult& parsed) {
    std::string out;
    for (const RegLineProblem& p : parsed.problems)
        out += "line " + std::to_string(p.line) + ": " + p.reason + "; ";
    return out;
}

// Every kind of value the settings use, plus the edges of each kind.
RegistryModel everyKind() {
    // Includes the int32 ends, a colour above 0x7FFFFFFF cast to a negative int32, escapes, CRLF
    // and LF, UTF-8, an empty and an unnamed value, a quoted name, raw Other data, a key without
    // values and a value at the root path.
    RegistryModel m;
    m.setText(kBase + "dstoffset", "dstoffset", "00:00:00");
    m.setInteger(kBase + "left", "left", -20);
    m.setInteger(kBase + "colors", "green", 0x8000);
    m.setInteger(kBase + "colors", "bg", static_cast<std::int32_t>(0xFF00000Fu));
    m.setInteger(kBase + "colors", "min", std::numeric_limits<std::int32_t>::min());
    m.setInteger(kBase + "colors", "max", std::numeric_limits<std::int32_t>::max());
    m.setText(kBase + "text", "escapes", "C:\\dir\\\"quoted\"\\");
    m.setText(kBase + "text", "lines", "one\r\ntwo\n");
    m.setText(kBase + "text", "utf8", "Zeit \xC3\xBC\xE2\x82\xAC");
    m.setText(kBase + "text", "empty", "");
    m.setText(kBase + "text", "", "default value");
    m.setText(kBase + "text", "name \"with\" \\ quotes", "x");
    m.setOther(kBase + "other", "bin", "hex:01,ab,FF");
    m.setOther(kBase + "other", "expand", "hex(2):41,00");
    m.setOther(kBase + "other", "none", "hex:");
    m.addKey(kBase + "empty key");
    m.setInteger("", "at root", 1);
    return m;
}

TEST(RegFileFormat, RoundTripKeepsEveryValueAndTheText) {
    const RegistryModel model = everyKind();
    const std::string text = writeRegFile(model);
    const RegParseResult parsed = parseRegFile(text);
    ASSERT_TRUE(parsed.ok()) << problemsOf(parsed) << "\n" << text;
    EXPECT_EQ(parsed.model, model);
    // Writing the parsed model must reproduce the text byte for byte, not just an equal model.
    EXPECT_EQ(writeRegFile(parsed.model), text);
}

// The writer puts REGEDIT4 first and ends lines with CRLF. It puts a blank line after the header
// and after each key. Dwords become eight lowercase hex digits, quotes and backslashes are
// escaped, and the unnamed value is written as @.
TEST(RegFileFormat, WritesTheRegistryEditorsForm) {
    RegistryModel m;
    m.setInteger(kBase + "colors", "bg", static_cast<std::int32_t>(0xFF00000Fu));
    m.setText(kBase + "dstoffset", "dstoffset", "a\"b\\");
    m.setText(kBase + "dstoffset", "", "d");
    const std::string expected = "REGEDIT4\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\" +
                                 kBase +
                                 "colors]\r\n"
                                 "\"bg\"=dword:ff00000f\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\" +
                                 kBase +
                                 "dstoffset]\r\n"
                                 "\"dstoffset\"=\"a\\\"b\\\\\"\r\n"
                                 "@=\"d\"\r\n"
                                 "\r\n";
    EXPECT_EQ(writeRegFile(m), expected);
}

// The second [..colors] line names the same key in other case, so its value merges into the first
// key. The continued hex list is joined without the backslash, line break and indent.
TEST(RegFileFormat, ReadsLfUpperCaseDigitsBomCommentsAndContinuedBytes) {
    const std::string text = "\xEF\xBB\xBFREGEDIT4\n"
                             "; written by hand\n"
                             "[hkey_current_user\\" +
                             kBase +
                             "Colors]  \n"
                             "\"GREEN\"=dword:0000ABCD\n"
                             "\"Blob\"=hex:01,02,\\\n"
                             "  03,04\n"
                             "[HKEY_CURRENT_USER\\" +
                             kBase + "colors]\n\"green\"=dword:00000001\n";
    const RegParseResult parsed = parseRegFile(text);
    ASSERT_TRUE(parsed.ok()) << problemsOf(parsed);
    ASSERT_EQ(parsed.model.keys().size(), 1u);
    EXPECT_EQ(parsed.model.keys()[0].path, kBase + "Colors");
    // The later line replaces the value, keeping the first spelling, as an import does.
    EXPECT_EQ(parsed.model.integer("\\" + kBase + "colors", "green"), 1);
    EXPECT_EQ(parsed.model.keys()[0].values[0].name, "GREEN");
    // Value names match without case, so "blob" finds "Blob".
    const RegValue* blob = parsed.model.value(kBase + "colors", "blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->kind, RegValueKind::Other);
    EXPECT_EQ(blob->data, "hex:01,02,03,04");
}

// The header alone, with or without line ends and blank lines, gives no keys and no problems.
TEST(RegFileFormat, HeaderAloneIsAnEmptyStore) {
    for (std::string_view text : {"REGEDIT4", "REGEDIT4\r\n", "REGEDIT4\n\n\n"}) {
        const RegParseResult parsed = parseRegFile(text);
        EXPECT_TRUE(parsed.ok()) << text;
        EXPECT_TRUE(parsed.model.empty()) << text;
    }
}

TEST(RegFileFormat, MalformedOtherValueIsNotWritten) {
    RegistryModel m;
    // Other data that would add lines to the file, here a key line after a newline, makes the
    // writer throw StoreError rather than write it.
    m.setOther("k", "bad", "hex:1\n[HKEY_LOCAL_MACHINE]");
    EXPECT_THROW(writeRegFile(m), StoreError);
}

// One hand-edited file each: the registry editor's own forms read, and a line that does not read
// costs that line only.
struct EditedFile {
    const char* name;
    std::string text;
    // Rows whose line fails set "left" again on a later line, showing that reading went on.
    std::int32_t left; // the value of "left" taken from the file
    // Expected problems in file order, each with its 1-based line.
    std::vector<RegLineProblem> problems;
};

void PrintTo(const EditedFile& c, std::ostream* os) {
    *os << c.name;
}

const std::string kLeftKey = "[HKEY_CURRENT_USER\\" + kBase + "left]\r\n";
const std::string kTopKey = "[HKEY_CURRENT_USER\\" + kBase + "top]\r\n";
const std::string kHead = "REGEDIT4\r\n\r\n" + kTopKey + "\"top\"=dword:00000005\r\n" + kLeftKey;

// "Windows Registry Editor Version 5.00" as the registry editor writes it: UTF-16 LE.
std::string utf16Le(std::string_view ascii) {
    // FF FE is the UTF-16 little-endian byte order mark. Each character is followed by a zero high
    // byte, which is right only for ASCII input.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

const EditedFile kEditedFiles[] = {
    {"ShortDword", kHead + "\"left\"=dword:407\r\n", 0x407, {}},
    {"ShortDwordLetters", kHead + "\"left\"=dword:18d\r\n", 0x18d, {}},
    {"BlanksAroundEquals", kHead + "\"left\" \t= dword:00000010  \r\n", 16, {}},
    {"UpperCaseWords", kHead + "\"LEFT\"=DWORD:0000000A\r\n", 10, {}},
    {"UpperCaseRoot",
     "REGEDIT4\n[hkey_current_user\\" + kBase + "LEFT]\n\"left\"=dword:1\n",
     1,
     {}},
    {"DwordAsBytes", kHead + "\"left\"=hex(4):07,04,00,00\r\n", 0x407, {}},
    {"UnicodeHeader",
     "Windows Registry Editor Version 5.00\r\n\r\n" + kLeftKey + "\"left\"=dword:00000020\r\n",
     32,
     {}},
    {"Utf16WithMark",
     utf16Le("Windows Registry Editor Version 5.00\r\n\r\n" + kLeftKey +
             "\"left\"=dword:00000021\r\n"),
     33,
     {}},
    {"IndentedValue", kHead + "  \"left\"=dword:00000003\r\n", 3, {}},
    {"NoHeader",
     kLeftKey + "\"left\"=dword:00000004\r\n",
     4,
     {{1, "the first line is not REGEDIT4 nor Windows Registry Editor Version 5.00"}}},
    {"TooManyDigits",
     kHead + "\"left\"=dword:000000007\r\n\"left\"=dword:00000007\r\n",
     7,
     {{6, "dword needs 1 to 8 hex digits"}}},
    {"NotHexDigits",
     kHead + "\"left\"=dword:0000800g\r\n\"left\"=dword:8\r\n",
     8,
     {{6, "dword needs 1 to 8 hex digits"}}},
    {"Typos",
     kHead + "\"left\"=dwrod:00000001\r\n\"left\"=dword:9\r\nleft=1\r\n\"x\"=-\r\n",
     9,
     {{6, "unknown value type"},
      {8, "not a key, a value or a comment"},
      {9, "removing a value is not supported"}}},
    {"BrokenKeyLosesItsValuesOnly",
     kHead + "\"left\"=dword:2\r\n[HKEY_LOCAL_MACHINE\\x]\r\n\"a\"=dword:1\r\n" +
         "[-HKEY_CURRENT_USER\\y]\r\n[HKEY_CURRENT_USER\\z\r\n",
     2,
     {{7, "key outside HKEY_CURRENT_USER"},
      {8, "value of the key on line 7, which was not read"},
      {9, "removing a key is not supported"},
      {10, "unterminated key name"}}},
    {"QuotesAndEscapes",
     kHead + "\"left\"=dword:6\r\n\"a\"=\"00:00\r\n\"b\"=\"C:\\dir\"\r\n\"c\"=\"x\"y\r\n" +
         "\"d\"\r\n\"e\r\n",
     6,
     {{7, "unterminated quote"},
      {8, "unknown escape \\d"},
      {9, "unexpected text after the closing quote"},
      {10, "expected = after the value name"},
      {11, "unterminated quote"}}},
    {"BadByteLists",
     kHead + "\"left\"=dword:b\r\n\"a\"=hex:01,2\r\n\"b\"=hex():01\r\n\"c\"=hex:01,\\\r\n",
     11,
     {{7, "malformed byte list"},
      {8, "malformed byte list"},
      {9, "byte list ends after a continuation"}}},
};

class EditedSettingsFile : public testing::TestWithParam<EditedFile> {};

TEST_P(EditedSettingsFile, TakesWhatReadsAndReportsTheRest) {
    const RegParseResult parsed = parseRegFile(GetParam().text);
    EXPECT_EQ(parsed.model.integer(kBase + "left", "left"), GetParam().left);
    EXPECT_EQ(parsed.problems, GetParam().problems) << problemsOf(parsed);
    // What reads is taken even when other lines do not.
    if (GetParam().text.starts_with(kHead)) {
        EXPECT_EQ(parsed.model.integer(kBase + "top", "top"), 5);
    }
}

// Names each instance after its row; googletest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EditedSettingsFile, testing::ValuesIn(kEditedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegFileFormat, UnreadableTextsAreReportedLineByLine) {
    const RegParseResult empty = parseRegFile("");
    EXPECT_EQ(empty.problems, (std::vector<RegLineProblem>{{1, "the file is empty"}}));
    const RegParseResult binary = parseRegFile(std::string_view("\0\1\2REGEDIT4\n\xFF\xFE\n", 15));
    EXPECT_EQ(binary.problems,
              (std::vector<RegLineProblem>{
                  {1, "the first line is not REGEDIT4 nor Windows Registry Editor Version 5.00"},
                  {2, "not a key, a value or a comment"}}));
    EXPECT_TRUE(binary.model.empty());
}

TEST(RegFileFormat, KnowsTheLineOfEachValue) {
    const RegParseResult parsed = parseRegFile(
        kHead + "\"left\"=dword:1\r\n\"blob\"=hex:01,\\\r\n  02\r\n\"left\"=\"x\"\r\n");
    // lineOf ignores case and a leading backslash, like the model lookups.
    EXPECT_EQ(parsed.lineOf("\\" + kBase + "TOP", "Top"), 4u);
    EXPECT_EQ(parsed.lineOf(kBase + "left", "blob"), 7u);
    EXPECT_EQ(parsed.lineOf(kBase + "left", "left"), 9u); // the line that set it last
    EXPECT_EQ(parsed.lineOf(kBase + "left", "absent"), std::nullopt);
}

// Bytes the C library's heap holds now, where it tells.
std::optional<std::size_t> heapInUse() {
#if defined(__GLIBC__)
    // uordblks counts bytes in allocated heap chunks and hblkhd bytes in mmapped blocks, so the
    // sum covers both small and large allocations.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    // Other C libraries give no figure, and the heap check is skipped.
    return std::nullopt;
#endif
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    // Reserving the full size first keeps building the large texts to one allocation.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A key 40 000 levels deep: an 80 KB line.
const std::string kDeepPath = "a" + repeated("\\a", 39999);

std::string deepKeyText(std::size_t values) {
    std::string text = "REGEDIT4\r\n[HKEY_CURRENT_USER\\" + kDeepPath + "]\r\n";
    for (std::size_t i = 0; i < values; ++i)
        text += "\"v" + std::to_string(i) + "\"=dword:1\r\n";
    return text;
}

// Files shaped to make a reader slow or greedy; each must cost memory in proportion to its
// size (the heap the result holds, at most a fixed multiple of the text) and read as stated.
struct HostileText {
    const char* name;
    // The text is built only when its test runs, so the large inputs do not exist at load time.
    std::function<std::string()> make;
    // Runs after the heap has been measured, so its own allocations are not counted.
    std::function<void(const RegParseResult&)> check;
};

void PrintTo(const HostileText& c, std::ostream* os) {
    *os << c.name;
}

const HostileText kHostileTexts[] = {
    {"DeepKey", [] { return deepKeyText(1); },
     [](const RegParseResult& parsed) {
         EXPECT_TRUE(parsed.ok()) << problemsOf(parsed);
         // Only the deep key is stored; its ancestors exist without entries of their own.
         ASSERT_EQ(parsed.model.keys().size(), 1u);
         EXPECT_EQ(parsed.model.integer(kDeepPath, "V0"), 1);
         EXPECT_EQ(parsed.lineOf(kDeepPath, "v0"), 3u);
         // Every key above it exists, none beside it.
         EXPECT_TRUE(parsed.model.hasKey(kDeepPath.substr(0, 40001)));
         // Matching ignores case, so "A\\A\\A" finds the top three levels.
         EXPECT_TRUE(parsed.model.hasKey("A\\A\\A"));
         EXPECT_FALSE(parsed.model.hasKey(kDeepPath + "\\a"));
         // substr(0, 40000) ends on a backslash, so adding b names a sibling of the last level,
         // which must not exist.
         EXPECT_FALSE(parsed.model.hasKey(kDeepPath.substr(0, 40000) + "b"));
     }},
    {"DeepKeyWithManyValues", [] { return deepKeyText(20000); },
     [](const RegParseResult& parsed) {
         EXPECT_TRUE(parsed.ok()) << problemsOf(parsed);
         ASSERT_EQ(parsed.model.keys().size(), 1u);
         EXPECT_EQ(parsed.model.keys()[0].values.size(), 20000u);
         EXPECT_EQ(parsed.lineOf(kDeepPath, "v19999"), 20002u);
     }},
    {"ValuesOfAnUnreadDeepKey",
     [] {
         // The backslash before ] leaves an empty last level, so the key name is invalid.
         std::string text = "REGEDIT4\r\n[HKEY_CURRENT_USER\\" + kDeepPath + "\\]\r\n";
         return text + repeated("\"v\"=dword:1\r\n", 20000);
     },
     [](const RegParseResult& parsed) {
         EXPECT_TRUE(parsed.model.empty());
         // One problem for the key, then one for each of its 20000 values.
         ASSERT_EQ(parsed.problems.size(), 20001u);
         EXPECT_EQ(parsed.problems[0], (RegLineProblem{2, "invalid key name"}));
         EXPECT_EQ(parsed.problems.back(),
                   (RegLineProblem{20002, "value of the key on line 2, which was not read"}));
     }},
    {"ManyDeepKeys",
     [] {
         // 2 000 keys side by side 200 levels down.
         std::string text = "REGEDIT4\r\n";
         // substr(0, 399) ends on an a, 200 levels down; 2000 keys sit side by side under it.
         for (int i = 0; i < 2000; ++i)
             text += "[HKEY_CURRENT_USER\\" + kDeepPath.substr(0, 399) + "\\k" + std::to_string(i) +
                     "]\r\n";
         return text;
     },
     [](const RegParseResult& parsed) {
         EXPECT_TRUE(parsed.ok()) << problemsOf(parsed);
         EXPECT_EQ(parsed.model.keys().size(), 2000u);
         EXPECT_TRUE(parsed.model.hasKey(kDeepPath.substr(0, 399) + "\\K1999"));
         EXPECT_FALSE(parsed.model.hasKey(kDeepPath.substr(0, 399) + "\\k2000"));
     }},
    {"LongUnterminatedQuote",
     [] { return "REGEDIT4\r\n[HKEY_CURRENT_USER\\k]\r\n\"" + std::string(1 << 20, 'a'); },
     [](const RegParseResult& parsed) {
         EXPECT_EQ(parsed.problems, (std::vector<RegLineProblem>{{3, "unterminated quote"}}));
     }},
    {"LongContinuedByteList",
     [] {
         // Each of the 100000 pieces holds one byte and continues onto an indented line.
         return "REGEDIT4\r\n[HKEY_CURRENT_USER\\k]\r\n\"b\"=hex:" +
                repeated("00,\\\r\n  ", 100000) + "ff\r\n";
     },
     [](const RegParseResult& parsed) {
         EXPECT_TRUE(parsed.ok()) << problemsOf(parsed);
         const RegValue* value = parsed.model.value("k", "b");
         ASSERT_NE(value, nullptr);
         // This is "hex:" plus 100001 two-digit bytes with a comma between each pair: 4 + 100001 *
         // 3 - 1.
         EXPECT_EQ(value->data.size(), 4u + 100001u * 3 - 1);
     }},
    {"NulBytes", [] { return std::string(1 << 20, '\0'); },
     [](const RegParseResult& parsed) {
         // Without a line break the whole 1 MiB is one first line, so only the header problem is
         // reported.
         EXPECT_EQ(parsed.problems,
                   (std::vector<RegLineProblem>{{1, "the first line is not REGEDIT4 nor Windows "
                                                    "Registry Editor Version 5.00"}}));
     }},
};

class HostileSettingsText : public testing::TestWithParam<HostileText> {};

TEST_P(HostileSettingsText, CostsInProportionToItsSize) {
    const std::string text = GetParam().make();
    // The heap is measured around the parse only, so building the text is not counted.
    const auto before = heapInUse();
    const RegParseResult parsed = parseRegFile(text);
    const auto after = heapInUse();
    GetParam().check(parsed);
    // Skipped wherever heapInUse gives no figure.
    if (before && after) {
        // A quadratic reader held gigabytes here; a linear one a few megabytes.
        const std::size_t held = *after > *before ? *after - *before : 0;
        // A heap that shrank counts as nothing held. The limit is 64 bytes per byte of text plus 1
        // MiB.
        EXPECT_LE(held, 64 * text.size() + (1u << 20)) << "for " << text.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileSettingsText, testing::ValuesIn(kHostileTexts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dudi
