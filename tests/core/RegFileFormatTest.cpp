#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "core/AppError.h"
#include "core/RegFileFormat.h"

namespace dudi {
namespace {

const std::string kBase = "SOFTWARE\\Brindlewick\\dudiraridav\\";

// Every kind of value the settings use, plus the edges of each kind.
RegistryModel everyKind() {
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
    ASSERT_TRUE(parsed.ok()) << parsed.failureLine << ": " << parsed.failureReason << "\n" << text;
    EXPECT_EQ(parsed.model, model);
    EXPECT_EQ(writeRegFile(parsed.model), text);
}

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
    ASSERT_TRUE(parsed.ok()) << parsed.failureLine << ": " << parsed.failureReason;
    ASSERT_EQ(parsed.model.keys().size(), 1u);
    EXPECT_EQ(parsed.model.keys()[0].path, kBase + "Colors");
    // The later line replaces the value, keeping the first spelling, as an import does.
    EXPECT_EQ(parsed.model.integer("\\" + kBase + "colors", "green"), 1);
    EXPECT_EQ(parsed.model.keys()[0].values[0].name, "GREEN");
    const RegValue* blob = parsed.model.value(kBase + "colors", "blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->kind, RegValueKind::Other);
    EXPECT_EQ(blob->data, "hex:01,02,03,04");
}

TEST(RegFileFormat, HeaderAloneIsAnEmptyStore) {
    for (std::string_view text : {"REGEDIT4", "REGEDIT4\r\n", "REGEDIT4\n\n\n"}) {
        const RegParseResult parsed = parseRegFile(text);
        EXPECT_TRUE(parsed.ok()) << text;
        EXPECT_TRUE(parsed.model.empty()) << text;
    }
}

TEST(RegFileFormat, MalformedOtherValueIsNotWritten) {
    RegistryModel m;
    m.setOther("k", "bad", "hex:1\n[HKEY_LOCAL_MACHINE]");
    EXPECT_THROW(writeRegFile(m), StoreError);
}

struct BadText {
    const char* name;
    std::string text;
    std::size_t line;
    const char* reason;
};

void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.name;
}

class RegFileParseFailure : public testing::TestWithParam<BadText> {};

TEST_P(RegFileParseFailure, GivesLineAndReason) {
    const RegParseResult parsed = parseRegFile(GetParam().text);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.failureLine, GetParam().line);
    EXPECT_EQ(parsed.failureReason, GetParam().reason);
    EXPECT_TRUE(parsed.model.empty());
}

const std::string kKey = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\k]\r\n";

const BadText kBadTexts[] = {
    {"Empty", "", 1, "missing REGEDIT4 header"},
    {"NoHeader", "[HKEY_CURRENT_USER\\k]\n\"a\"=dword:00000001\n", 1, "missing REGEDIT4 header"},
    {"OtherHeader", "Windows Registry Editor Version 5.00\n", 1, "missing REGEDIT4 header"},
    {"ValueBeforeKey", "REGEDIT4\n\"a\"=dword:00000001\n", 2, "value before any key"},
    {"KeyOutsideUser", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n", 2,
     "key outside HKEY_CURRENT_USER"},
    {"KeyPrefixOnly", "REGEDIT4\n[HKEY_CURRENT_USERS\\x]\n", 2, "key outside HKEY_CURRENT_USER"},
    {"KeyDeletion", "REGEDIT4\n[-HKEY_CURRENT_USER\\k]\n", 2, "key outside HKEY_CURRENT_USER"},
    {"EmptyKeyPart", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2, "invalid key name"},
    {"TrailingBackslashKey", "REGEDIT4\n[HKEY_CURRENT_USER\\]\n", 2, "invalid key name"},
    {"UnterminatedKey", "REGEDIT4\n[HKEY_CURRENT_USER\\k\n", 2, "unterminated key name"},
    {"TruncatedName", kKey + "\"gre", 4, "unterminated quote"},
    {"NameWithoutValue", kKey + "\"green\"\r\n", 4, "expected = after the value name"},
    {"TruncatedType", kKey + "\"green\"=dwo\r\n", 4, "unknown value type"},
    {"NoValue", kKey + "\"green\"=\r\n", 4, "unknown value type"},
    {"ValueDeletion", kKey + "\"green\"=-\r\n", 4, "unknown value type"},
    {"UnterminatedText", kKey + "\"a\"=\"00:00\r\n", 4, "unterminated quote"},
    {"EscapedFinalQuote", kKey + "\"a\"=\"x\\\"\r\n", 4, "unterminated quote"},
    {"UnknownEscape", kKey + "\"a\"=\"C:\\dir\"\r\n", 4, "unknown escape \\d"},
    {"TextAfterQuote", kKey + "\"a\"=\"x\"y\r\n", 4, "unexpected text after the closing quote"},
    {"ShortDword", kKey + "\"a\"=dword:0000800\r\n", 4, "dword needs exactly 8 hex digits"},
    {"LongDword", kKey + "\"a\"=dword:000008000\r\n", 4, "dword needs exactly 8 hex digits"},
    {"NonHexDword", kKey + "\"a\"=dword:0000800g\r\n", 4, "dword needs exactly 8 hex digits"},
    {"OddHexBytes", kKey + "\"a\"=hex:01,2\r\n", 4, "malformed byte list"},
    {"HexTrailingComma", kKey + "\"a\"=hex:01,\r\n", 4, "malformed byte list"},
    {"HexEmptyKind", kKey + "\"a\"=hex():01\r\n", 4, "malformed byte list"},
    {"HexContinuedAtEnd", kKey + "\"a\"=hex:01,\\\r\n", 4, "byte list ends after a continuation"},
    {"StrayLine", kKey + "green=1\r\n", 4, "unexpected line"},
    {"IndentedValue", kKey + "  \"a\"=dword:00000001\r\n", 4, "unexpected line"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RegFileParseFailure, testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dudi
