#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/AppError.h"
#include "core/MemoryStore.h"
#include "core/RegFileFormat.h"
#include "platform/StoreSession.h"
#include "platform/linux/RegFileStore.h"
#include "tests/platform/SaverSettings.h"

namespace dudi {
namespace {

struct ListLog final : Logger {
    std::vector<std::pair<std::string, std::string>> lines;
    void debuglog(std::string_view location, std::string_view message) noexcept override {
        lines.emplace_back(location, message);
    }
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

RegistryModel parsedFile(const QString& path) {
    const QByteArray bytes = readAll(path);
    RegParseResult parsed = parseRegFile(std::string_view(bytes.constData(), bytes.size()));
    EXPECT_TRUE(parsed.ok()) << parsed.failureLine << ": " << parsed.failureReason;
    return std::move(parsed.model);
}

// Settings with each kind of value and the characters the file escapes.
RegistryModel sampleSettings() {
    RegistryModel m;
    const std::string base = "\\SOFTWARE\\Brindlewick\\dudiraridav\\";
    m.setInteger(base + "left", "left", -20);
    m.setInteger(base + "colors", "bg", static_cast<std::int32_t>(0xFF00000Fu));
    m.setInteger(base + "colors", "green", 0x8000);
    m.setText(base + "dstoffset", "dstoffset", "-01:30:00 \"x\" \\ \xC3\xBC");
    m.setInteger(base + "alpha", "Popup_alpha_val", 300);
    return m;
}

class RegFileStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_configHome = m_dir.path() + "/config";
        qputenv("XDG_CONFIG_HOME", m_configHome.toLocal8Bit());
        m_file = m_configHome + "/Brindlewick/dudiraridav.reg";
    }

    std::unique_ptr<StoreSession> open() { return openSettingsStore(m_log, "form1.close"); }

    void save(const RegistryModel& model) {
        auto session = open();
        testing_support::writeThrough(model, *session);
        session->commit();
    }

    QTemporaryDir m_dir;
    QString m_configHome;
    QString m_file;
    ListLog m_log;
};

TEST_F(RegFileStoreTest, FileLivesInTheUsersConfigFolder) {
    EXPECT_EQ(RegFileStore::defaultFilePath(), m_file);
}

TEST_F(RegFileStoreTest, AbsentFileIsAnEmptyStoreAndReadingCreatesNothing) {
    auto session = open();
    EXPECT_FALSE(session->keyExists("\\SOFTWARE\\Brindlewick\\dudiraridav\\left"));
    EXPECT_FALSE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", false));
    session->commit();
    EXPECT_FALSE(QFileInfo::exists(m_configHome + "/Brindlewick"));
    EXPECT_TRUE(m_log.lines.empty());
}

TEST_F(RegFileStoreTest, SavedSettingsReadBackThroughTheFile) {
    const RegistryModel model = sampleSettings();
    save(model);
    EXPECT_EQ(parsedFile(m_file), model);

    auto session = open();
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\COLORS", false));
    EXPECT_EQ(session->readInteger("BG"), static_cast<std::int32_t>(0xFF00000Fu));
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\dstoffset", false));
    EXPECT_EQ(session->readString("dstoffset"),
              *model.text("SOFTWARE\\Brindlewick\\dudiraridav\\dstoffset", "dstoffset"));
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\alpha", false));
    EXPECT_EQ(session->readInteger("popup_alpha_val"), 300);
}

TEST_F(RegFileStoreTest, SaveKeepsStoredValuesItDoesNotWrite) {
    RegistryModel before = sampleSettings();
    before.setOther("\\SOFTWARE\\Brindlewick\\dudiraridav\\extra", "blob", "hex:01,02");
    writeAll(m_file, QByteArray::fromStdString(writeRegFile(before)));

    auto session = open();
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
    session->writeInteger("LEFT", 7);
    session->commit();

    RegistryModel expected = before;
    expected.setInteger("SOFTWARE\\Brindlewick\\dudiraridav\\left", "left", 7);
    EXPECT_EQ(parsedFile(m_file), expected);
}

struct BrokenFile {
    const char* name;
    QByteArray bytes;
    std::size_t line;
    const char* reason;
};

void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class UnparsableFile : public RegFileStoreTest, public testing::WithParamInterface<BrokenFile> {};

TEST_P(UnparsableFile, LoadRaisesOnEveryRead) {
    writeAll(m_file, GetParam().bytes);
    auto session = open();
    const std::string expected = m_file.toStdString() + " line " + std::to_string(GetParam().line) +
                                 ": " + GetParam().reason;
    const std::vector<std::function<void()>> reads = {
        [&] { session->keyExists("\\SOFTWARE"); }, [&] { session->openKey("\\SOFTWARE", false); },
        [&] { session->valueExists("left"); },     [&] { session->readInteger("left"); },
        [&] { session->readString("dstoffset"); },
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        try {
            reads[i]();
            ADD_FAILURE() << "read " << i << " did not raise";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.what(), expected) << "read " << i;
        }
    }
    session->commit();
    EXPECT_EQ(readAll(m_file), GetParam().bytes);
    EXPECT_FALSE(QFileInfo::exists(m_file + ".bad"));
}

TEST_P(UnparsableFile, SaveKeepsItAsideOnceThenReplacesIt) {
    writeAll(m_file, GetParam().bytes);
    writeAll(m_file + ".bad", "an older unreadable file");
    const RegistryModel model = sampleSettings();
    save(model);

    EXPECT_EQ(readAll(m_file + ".bad"), GetParam().bytes);
    EXPECT_EQ(parsedFile(m_file), model);
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_EQ(m_log.lines[0].first, "form1.close");
    EXPECT_NE(m_log.lines[0].second.find((m_file + ".bad").toStdString()), std::string::npos);

    // The file reads again, so the next save leaves the kept copy alone.
    save(model);
    EXPECT_EQ(readAll(m_file + ".bad"), GetParam().bytes);
    EXPECT_EQ(m_log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnparsableFile,
    testing::Values(BrokenFile{"Empty", "", 1, "missing REGEDIT4 header"},
                    BrokenFile{"Truncated", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\a]\r\n\"x\"=dwo",
                               4, "unknown value type"},
                    BrokenFile{"Binary", QByteArray("\0\1\2REGEDIT4", 11), 1,
                               "missing REGEDIT4 header"}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes the process an ordinary user, for whom folder permissions hold.
void dropRoot() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        std::_Exit(3);
}

TEST_F(RegFileStoreTest, FailedCommitRaisesAndLeavesTheOldFileWhole) {
    const QByteArray old = QByteArray::fromStdString(writeRegFile(sampleSettings()));
    writeAll(m_file, old);
    const QString folder = m_configHome + "/Brindlewick";
    ASSERT_EQ(chmod(m_dir.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(m_configHome.toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);

    // The unprivileged child reports: 0 raised as it should, 1 committed, 2 another error.
    const auto attempt = [&] {
        dropRoot();
        ListLog log;
        RegFileStore store(m_file, log, "form1.close");
        try {
            // The old file must be readable, so that only the folder stops the commit.
            if (!store.keyExists("\\SOFTWARE\\Brindlewick\\dudiraridav\\colors"))
                std::_Exit(2);
            store.openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true);
            store.writeInteger("left", 1);
        } catch (...) {
            std::_Exit(2);
        }
        try {
            store.commit();
        } catch (const StoreError&) {
            std::_Exit(0);
        } catch (...) {
            std::_Exit(2);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(attempt(), testing::ExitedWithCode(0), "");
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0755), 0);
    EXPECT_EQ(readAll(m_file), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"dudiraridav.reg"});
}

TEST_F(RegFileStoreTest, FolderThatIsAFileMakesCommitRaise) {
    writeAll(m_configHome + "/Brindlewick", "not a folder");
    auto session = open();
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
    session->writeInteger("left", 1);
    EXPECT_THROW(session->commit(), StoreError);
    EXPECT_EQ(readAll(m_configHome + "/Brindlewick"), "not a folder");
}

TEST_F(RegFileStoreTest, NoConfigFolderMakesReadsAndCommitRaise) {
    ListLog log;
    RegFileStore store(QString(), log, "form1.create");
    EXPECT_THROW(store.keyExists("\\SOFTWARE"), StoreError);
    ASSERT_TRUE(store.openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
    store.writeInteger("left", 1);
    EXPECT_THROW(store.commit(), StoreError);
}

TEST_F(RegFileStoreTest, KilledSaveLeavesOldOrNewContent) {
    const RegistryModel generations[] = {testing_support::saverSettings(0),
                                         testing_support::saverSettings(1)};
    save(generations[0]);
    ASSERT_EQ(parsedFile(m_file), generations[0]);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 120);
    const std::string fileArg = m_file.toStdString();
    for (int round = 0; round < 8; ++round) {
        char* argv[] = {const_cast<char*>(DUDI_REGFILE_SAVER), const_cast<char*>(fileArg.c_str()),
                        nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, DUDI_REGFILE_SAVER, nullptr, nullptr, argv, environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Killed while still saving, not ended by an error of its own.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        const RegistryModel now = parsedFile(m_file);
        EXPECT_TRUE(now == generations[0] || now == generations[1]) << "round " << round;
    }
}

} // namespace
} // namespace dudi
