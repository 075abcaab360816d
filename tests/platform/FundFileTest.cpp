/*
 * Checks loading of fund-export files from disk, and the handling of member names used when their
 * rows are sorted. A fixture writes raw bytes into a temporary folder and passes the path to
 * loadFundFile. The FundFileLoad result says whether the file opened, and carries the rows summed
 * per member and a report of payments, members and damaged lines. Large inputs are compared with a
 * single FundReader fed the whole text, so a load read in blocks or halves must sum exactly as one
 * reader would. The NameCollation tests check how name bytes are decoded, how locales order names,
 * and that sorting by precomputed keys matches sorting by direct comparison.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/FundOrder.h"
#include "core/FundReading.h"
#include "platform/FundFile.h"
#include "platform/NameCollation.h"

using namespace dudi;

namespace {

class FundFileTest : public ::testing::Test {
protected:
    // Every test writes into m_dir, so if the folder could not be made, the test stops before any
    // file is written.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writes the bytes as given, with no text-mode translation, so CR LF endings and quotes reach
    // the loader unchanged. Returns the full path for loadFundFile; a failed open is recorded but
    // the path is still returned.
    QString write(const char* name, const std::string& bytes) {
        QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    QTemporaryDir m_dir;
};

// Sorts a copy with the given collation. stable_sort keeps names the collation calls equal in
// their given order, so the expected list fixes their order too.
std::vector<std::string> sortedNames(std::vector<std::string> names, const TextCollation& collate) {
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return collate(a, b) < 0; });
    return names;
}

} // namespace

// Rows are netted per member and listed in the order members first appear. Bob pays in 100 and out
// 30, giving 70; Cy only pays out, so 20 becomes -20. Quoted fields read like bare ones, and each
// of the four data lines counts as a payment.
TEST_F(FundFileTest, ReadsTheExample) {
    const FundFileLoad load = loadFundFile(write("funds.csv", "Date,Direction,Member,Amount\r\n"
                                                              "1,in,Bob,100\r\n"
                                                              "2,\"out\",\"Bob\",\"30\"\r\n"
                                                              "3,in,Al,\"5\"\r\n"
                                                              "4,out,Cy,20\r\n"));
    ASSERT_TRUE(load.opened);
    EXPECT_TRUE(load.openError.isEmpty());
    EXPECT_EQ(load.rows, (std::vector<FundRow>{{"Bob", 70}, {"Al", 5}, {"Cy", -20}}));
    EXPECT_EQ(load.report.payments, 4u);
    EXPECT_EQ(load.report.damagedLines, 0u);
    EXPECT_TRUE(load.report.readError.empty());
}

TEST_F(FundFileTest, BigFilesSumAsInOnePiece) {
    // About 3 MB (one reader) and 12 MB (two halves side by side): lines cut by block ends,
    // some mid-CR LF, damaged lines in either half.
    struct Case {
        int lines;
        std::vector<int> damaged;
    } cases[] = {{60000, {7, 50000}}, {240000, {7, 200000}}, {240000, {200000, 230000}}};
    // In each case, damaged holds zero-based indices of data lines whose text is replaced by a
    // line that cannot be parsed.
    for (const Case& c : cases) {
        std::string text = "Date,Direction,Member,Amount\r\n";
        for (int line = 0; line < c.lines; ++line) {
            if (std::find(c.damaged.begin(), c.damaged.end(), line) != c.damaged.end()) {
                text += "a damaged line\r\n";
                continue;
            }
            // Lines whose index is divisible by 3 pay out, with the direction quoted. Member names
            // cycle through 997 values, which gives the expected member count, and amounts cycle
            // from 0 to 999.
            text += "2024-01-01 00:00:00," + std::string(line % 3 ? "in" : "\"out\"") + ",Pilot" +
                    std::to_string(line % 997) + "," + std::to_string(line % 1000) + "\r\n";
        }
        // The reference is one reader fed the whole text at once, with no block boundaries; the
        // file load must match its rows and payment count.
        FundReader whole;
        whole.feed(text);
        whole.finish();

        const FundFileLoad load = loadFundFile(write("big.csv", text));
        ASSERT_TRUE(load.opened);
        EXPECT_EQ(load.rows, whole.rows()) << c.lines;
        EXPECT_EQ(load.report.payments, whole.report().payments) << c.lines;
        EXPECT_EQ(load.report.members, 997u) << c.lines;
        // Both replaced lines count as damaged and neither as a payment. For index 7, the first
        // damaged line reported is 7 + 2 = 9.
        EXPECT_EQ(load.report.damagedLines, 2u) << c.lines;
        // The header is line 1, the first payment line 2.
        EXPECT_EQ(load.report.firstDamagedLine, std::uint64_t(c.damaged[0] + 2)) << c.lines;
    }
}

// A zero-byte file still counts as opened: there is no header, no row, no damage and no read
// error.
TEST_F(FundFileTest, AnEmptyFileOpensAndHoldsNothing) {
    const FundFileLoad load = loadFundFile(write("empty.csv", ""));
    EXPECT_TRUE(load.opened);
    EXPECT_TRUE(load.rows.empty());
    EXPECT_EQ(load.report.damagedLines, 0u);
    EXPECT_TRUE(load.report.readError.empty());
}

// Both a missing file and a folder fail to open; each gives a non-empty reason and no rows.
TEST_F(FundFileTest, WhatCannotBeOpenedSaysWhy) {
    for (const QString& path : {m_dir.filePath(QStringLiteral("missing.csv")), m_dir.path()}) {
        const FundFileLoad load = loadFundFile(path);
        EXPECT_FALSE(load.opened) << path.toStdString();
        EXPECT_FALSE(load.openError.isEmpty()) << path.toStdString();
        EXPECT_TRUE(load.rows.empty());
    }
}

// Bytes that form valid UTF-8 are decoded as UTF-8. Otherwise each byte goes through the Western
// code page, so both spellings of the same name in the third and fourth cases give the same text.
// The last case shows a byte that keeps its own value as a code point.
TEST(NameCollation, NamesReadAsUtf8OrElseAsTheWesternCodePage) {
    struct Case {
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {"Bob", u"Bob"},
        {"", u""},
        {"Zo\xC3\xAB", u"Zo\u00EB"},
        {"Zo\xEB", u"Zo\u00EB"},
        {"\x80uro", u"\u20ACuro"},
        {"a\x9F", u"a\u0178"},
        {"\x81", u"\u0081"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeName(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
}

// In the English collation, lower case sorts before upper case of the same letters, yet the two
// never compare equal. The Swedish collation puts the name that starts with a two-byte letter
// after zed, while English places it between ada and zed.
TEST(NameCollation, TheLocalesOrderWithCaseTelling) {
    const TextCollation english = localeCollation(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(sortedNames({"Bob", "cy", "al", "Al", "bob"}, english),
              (std::vector<std::string>{"al", "Al", "bob", "Bob", "cy"}));
    EXPECT_NE(english("bob", "Bob"), 0);
    EXPECT_EQ(english("Bob", "Bob"), 0);

    const TextCollation swedish = localeCollation(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(sortedNames({"\xC3\xB6rn", "zed", "ada"}, swedish),
              (std::vector<std::string>{"ada", "zed", "\xC3\xB6rn"}));
    EXPECT_EQ(sortedNames({"\xC3\xB6rn", "zed", "ada"}, english),
              (std::vector<std::string>{"ada", "\xC3\xB6rn", "zed"}));
}

TEST_F(FundFileTest, ProgressCountsEveryByteAndLine) {
    // Small enough for one reader, and big enough for two halves side by side.
    for (const int lines : {1000, 300000}) {
        // These lines end in LF alone, unlike the CR LF files above.
        std::string text = "Date,Direction,Member,Amount\n";
        for (int line = 0; line < lines; ++line)
            text += "2024-01-01 00:00:00,in,Pilot" + std::to_string(line % 97) + ",1\n";
        // The load fills progress through the pointer. At the end, size and bytes both equal the
        // file's length, and lines includes the header: 1000 payments give 1001 lines.
        FundLoadProgress progress;
        const FundFileLoad load =
            loadFundFile(write("funds.csv", text), FundSources::RegularFilesOnly, &progress);
        ASSERT_TRUE(load.opened);
        EXPECT_EQ(load.report.payments, std::uint64_t(lines));
        EXPECT_EQ(progress.size, std::int64_t(text.size()));
        EXPECT_EQ(progress.bytes, text.size());
        EXPECT_EQ(progress.lines, std::uint64_t(lines) + 1);
    }
}

// Because cancelled is set before the call, the load stops before reading. The file counts as
// opened, the result is marked cancelled, no rows come back and no byte is counted.
TEST_F(FundFileTest, ACancelledLoadHandsNothingOver) {
    FundLoadProgress progress;
    progress.cancelled = true;
    const FundFileLoad load =
        loadFundFile(write("funds.csv", "h\nx,in,A,1\n"), FundSources::Any, &progress);
    EXPECT_TRUE(load.opened);
    EXPECT_TRUE(load.cancelled);
    EXPECT_TRUE(load.rows.empty());
    EXPECT_EQ(progress.bytes, 0u);
}

TEST_F(FundFileTest, SourcesThatAreNoRegularFile) {
    const QString huge = m_dir.filePath(QStringLiteral("huge.csv"));
    {
        // Makes the file one byte larger than kMaxFundFileSize. The enclosing block closes it
        // before any load opens it.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(kMaxFundFileSize) + 1));
    }
    const QString tooLarge =
        QStringLiteral("it holds more than 1 GiB, far more than an alliance-funds export");
    const QString device =
        QStringLiteral("it is not a regular file but a device, a pipe or a socket");
    struct Case {
        QString path;
        FundSources sources;
        bool opened;
        QString why;
    } cases[] = {
        {QStringLiteral("/dev/zero"), FundSources::RegularFilesOnly, false, device},
        {huge, FundSources::RegularFilesOnly, false, tooLarge},
        {huge, FundSources::Any, false, tooLarge},
        {QString(), FundSources::Any, false, QStringLiteral("No such file or directory")},
        // Read as a stream up to the limit, then stopped with the reason.
        {QStringLiteral("/dev/zero"), FundSources::Any, true, QString()},
    };
    // An oversized regular file is refused even when any source is allowed, and an empty path
    // gives the system's no-such-file message. /dev/zero with Any opens as a stream of unknown
    // size (-1) and is read up to kMaxFundFileSize bytes. It then stops with the too-large reason
    // as a read error, not an open error.
    for (const Case& c : cases) {
        FundLoadProgress progress;
        const FundFileLoad load = loadFundFile(c.path, c.sources, &progress);
        EXPECT_EQ(load.opened, c.opened) << c.path.toStdString();
        EXPECT_EQ(load.openError, c.why) << c.path.toStdString();
        if (load.opened) {
            EXPECT_EQ(load.report.readError, tooLarge.toStdString());
            EXPECT_EQ(progress.size, -1);
            EXPECT_EQ(progress.bytes, kMaxFundFileSize);
        }
    }
}

TEST(NameCollation, KeysOrderAsTheCollationInCEnglishAndGerman) {
    // Names where the orders are easily told apart: case, accents, ß, digits, punctuation, an
    // empty name and one of nothing but an ignorable character, code points on either side of
    // the UTF-16 surrogates, control characters, the Western code page.
    std::vector<std::string> names = {"",
                                      "\xE2\x80\x8B",
                                      "Al",
                                      "al",
                                      "AL",
                                      "\xC3\x84rger",
                                      "Arger",
                                      "Ast",
                                      "Stra\u00DFe",
                                      "Strasse",
                                      "Strase",
                                      "\xEF\xBC\xA1",
                                      "\xF0\x9F\x9A\x80",
                                      "\xEE\x80\x80",
                                      "10",
                                      "9",
                                      "-",
                                      "a-b",
                                      "ab",
                                      "\x1B[1m",
                                      "\x80uro",
                                      "Zo\xEB",
                                      "Zo\xC3\xAB",
                                      "zoe",
                                      "\xC3\xA9t\xC3\xA9",
                                      "ete",
                                      "\xC3\xAAte"};
    // A fixed seed makes the 1500 random names the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(3);
    const std::vector<std::string> pieces = {"a", "A", "\xC3\xA4",         "\xC3\x84",
                                             "b", "s", "\xC3\x9F",         "-",
                                             " ", "1", "\xF0\x9F\x9A\x80", "\xEF\xBC\xA1"};
    for (int n = 0; n < 1500; ++n) {
        std::string name;
        // Each random name has 0 to 4 pieces, so empty names and repeated names occur as well.
        for (std::size_t k = random() % 5; k > 0; --k)
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    std::vector<FundRow> rows;
    rows.reserve(names.size());
    for (const std::string& name : names)
        rows.push_back({name, static_cast<std::int64_t>(random() % 7)});
    // For each locale and both sort modes, the same rows are sorted once with the direct collation
    // and once with the locale's NameOrder, which must have keys. The two results must be
    // identical, row for row.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        for (const bool byAmount : {false, true}) {
            const auto& keys = byAmount ? kByAmountKeys : kByNameKeys;
            std::vector<FundRow> collated = rows;
            ASSERT_TRUE(SortRows(collated, keys, byAmount, localeCollation(locale)));
            NameOrder order = localeOrder(locale);
            ASSERT_TRUE(order.keys);
            std::vector<FundRow> keyed = rows;
            ASSERT_TRUE(SortRows(keyed, keys, byAmount, order));
            EXPECT_EQ(keyed, collated) << locale.name().toStdString() << " by amount " << byAmount;
        }
    }
}
