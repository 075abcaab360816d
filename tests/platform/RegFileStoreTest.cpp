/*
 * Checks the store that keeps registry-style settings in a text file under the user's
 * configuration folder. Sessions come from settingsStoreOpener; they read the file once, answer
 * key and value queries, and write the file back on commit. parseRegFile and writeRegFile turn the
 * file into a RegistryModel and back for comparison. The tests cover round trips, values a save
 * does not touch, lines that do not read and the numbered .bad copies kept of them, paths refused
 * before reading, failed or killed saves that must leave the old file whole, and leftovers of
 * unfinished saves. Tests that need another user or a private mount run in a child process and
 * read the outcome from its exit code.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/AppError.h"
#include "core/MemoryStore.h"
#include "core/RegFileFormat.h"
#include "platform/SystemServices.h"
#include "platform/linux/RegFileStore.h"
#include "ports/StoreSession.h"
#include "tests/platform/SaverSettings.h"

namespace dudi {
namespace {

// Records every debuglog call as a location and a message, so tests can count and inspect what the
// store reported.
struct ListLog final : Logger {
    std::vector<std::pair<std::string, std::string>> lines;
    void debuglog(std::string_view location, std::string_view message) noexcept override {
        lines.emplace_back(location, message);
    }
};

// Returns an empty array when the file cannot be opened, so an absent file reads like an empty
// one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates missing parent folders, then replaces the file's content with exactly the given bytes.
void writeAll(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Expects every line to parse. On failure it reports how many lines were not read, yet still
// returns the partial model.
RegistryModel parsedFile(const QString& path) {
    const QByteArray bytes = readAll(path);
    RegParseResult parsed = parseRegFile(std::string_view(bytes.constData(), bytes.size()));
    EXPECT_TRUE(parsed.ok()) << parsed.problems.size() << " lines not read";
    return std::move(parsed.model);
}

// The files of a folder, hidden ones too, in name order, for readable comparisons.
std::string filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString();
}

// Settings with each kind of value and the characters the file escapes.
RegistryModel sampleSettings() {
    RegistryModel m;
    const std::string base = "\\SOFTWARE\\Brindlewick\\dudiraridav\\";
    m.setInteger(base + "left", "left", -20);
    // 0xFF00000F does not fit a positive int32, so the cast stores a negative value that must
    // survive the round trip.
    m.setInteger(base + "colors", "bg", static_cast<std::int32_t>(0xFF00000Fu));
    m.setInteger(base + "colors", "green", 0x8000);
    m.setText(base + "dstoffset", "dstoffset", "-01:30:00 \"x\" \\ \xC3\xBC");
    m.setInteger(base + "alpha", "Popup_alpha_val", 300);
    return m;
}

class RegFileStoreTest : public testing::Test {
protected:
    // Each test gets its own configuration folder through XDG_CONFIG_HOME. m_file is where the
    // store is expected to keep the settings file inside it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_configHome = m_dir.path() + "/config";
        qputenv("XDG_CONFIG_HOME", m_configHome.toLocal8Bit());
        m_file = m_configHome + "/Brindlewick/dudiraridav.reg";
    }

    // Every session opens with the location form1.close, which the store's log lines then carry.
    std::shared_ptr<StoreSession> open() { return m_open(m_log, "form1.close"); }

    // Writes every value of model through a fresh session and commits: one complete save.
    void save(const RegistryModel& model) {
        auto session = open();
        testing_support::writeThrough(model, *session);
        session->commit();
    }

    StoreOpener m_open = settingsStoreOpener();
    QTemporaryDir m_dir;
    QString m_configHome;
    QString m_file;
    ListLog m_log;
};

TEST_F(RegFileStoreTest, FileLivesInTheUsersConfigFolder) {
    EXPECT_EQ(RegFileStore::defaultFilePath(), m_file);
}

// An absent file reads as an empty store. Committing a session with no writes creates neither file
// nor folder, and logs nothing.
TEST_F(RegFileStoreTest, AbsentFileIsAnEmptyStoreAndReadingCreatesNothing) {
    auto session = open();
    EXPECT_FALSE(session->keyExists("\\SOFTWARE\\Brindlewick\\dudiraridav\\left"));
    EXPECT_FALSE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", false));
    session->commit();
    EXPECT_FALSE(QFileInfo::exists(m_configHome + "/Brindlewick"));
    EXPECT_TRUE(m_log.lines.empty());
}

// Key and value names match regardless of case: COLORS, BG and popup_alpha_val find what was
// stored as colors, bg and Popup_alpha_val.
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

// The file also holds a hex value of a kind the session never writes. Changing only left to 7 must
// keep that value and every other value as it was.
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

// Makes the process an ordinary user, for whom folder permissions hold.
void dropRoot() {
    // 65534 is used as the unprivileged user and group. The group is dropped first, because after
    // setuid the process can no longer change it; exit code 3 marks a failed drop.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        std::_Exit(3);
}

// A hand-edited file with lines that do not read: the load takes the others.
struct BrokenFile {
    const char* name;
    QByteArray bytes;
    std::vector<std::string> unread;
    std::optional<std::int32_t> left; // what "left" reads as
};

// Makes gtest print the case's name instead of its bytes.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class BrokenLines : public RegFileStoreTest, public testing::WithParamInterface<BrokenFile> {};

// Loading a partly readable file takes the lines that read and lists the others in unreadParts. A
// commit with no writes leaves the file as it is and keeps no copy. The first real save first
// copies the old bytes to .bad, logs that path once, then writes the new settings. A second save
// finds the file whole, so .bad and the log stay as they were.
TEST_P(BrokenLines, LoadTakesWhatReadsAndSaveKeepsTheFileFirst) {
    writeAll(m_file, GetParam().bytes);
    {
        auto session = open();
        EXPECT_EQ(session->unreadParts(), GetParam().unread);
        const std::string left = "\\SOFTWARE\\Brindlewick\\dudiraridav\\left";
        if (GetParam().left) {
            ASSERT_TRUE(session->openKey(left, false));
            EXPECT_EQ(session->readInteger("left"), *GetParam().left);
        } else {
            EXPECT_FALSE(session->keyExists(left));
        }
    }
    // Nothing is written, nothing is kept.
    open()->commit();
    EXPECT_EQ(readAll(m_file), GetParam().bytes);
    EXPECT_FALSE(QFileInfo::exists(m_file + ".bad"));

    const RegistryModel model = sampleSettings();
    save(model);
    EXPECT_EQ(readAll(m_file + ".bad"), GetParam().bytes);
    EXPECT_EQ(parsedFile(m_file), model);
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_EQ(m_log.lines[0].first, "form1.close");
    EXPECT_NE(m_log.lines[0].second.find((m_file + ".bad").toStdString()), std::string::npos);

    // The file reads whole again, so the next save keeps no copy.
    save(model);
    EXPECT_EQ(readAll(m_file + ".bad"), GetParam().bytes);
    EXPECT_EQ(m_log.lines.size(), 1u);
}

const std::string kLeftKey = "[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\left]\r\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenLines,
    testing::Values(BrokenFile{"Empty", "", {"line 1: the file is empty"}, std::nullopt},
                    BrokenFile{"Truncated",
                               QByteArray::fromStdString("REGEDIT4\r\n\r\n" + kLeftKey +
                                                         "\"left\"=dword:7\r\n\"top\"=dwo"),
                               {"line 5: unknown value type"},
                               7},
                    BrokenFile{
                        "Binary",
                        QByteArray("\0\1\2REGEDIT4", 11),
                        {"line 1: the first line is not REGEDIT4 nor Windows Registry Editor "
                         "Version 5.00"},
                        std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A .bad the user already has is never overwritten, so the first broken file goes to .bad.2. The
// same bytes at the next start find .bad.2 and report it with made false. Different broken bytes
// get the next free number, .bad.3.
TEST_F(RegFileStoreTest, EachDifferentBrokenFileGetsACopyOfItsOwn) {
    const QByteArray first = "REGEDIT4\r\n" + QByteArray::fromStdString(kLeftKey) + "typo one\r\n";
    const QByteArray second = "REGEDIT4\r\n" + QByteArray::fromStdString(kLeftKey) + "typo two\r\n";
    writeAll(m_file + ".bad", "a copy the user keeps");
    const auto start = [&](const QByteArray& bytes) {
        writeAll(m_file, bytes);
        return open()->keepCopy();
    };
    const KeptCopy one = start(first);
    EXPECT_EQ(one.path, (m_file + ".bad.2").toStdString());
    EXPECT_TRUE(one.made);
    // The same broken file at the next start: it was kept (and told) before.
    const KeptCopy again = start(first);
    EXPECT_EQ(again.path, one.path);
    EXPECT_FALSE(again.made);
    const KeptCopy two = start(second);
    EXPECT_EQ(two.path, (m_file + ".bad.3").toStdString());
    EXPECT_TRUE(two.made);
    EXPECT_EQ(readAll(m_file + ".bad"), "a copy the user keeps");
    EXPECT_EQ(readAll(m_file + ".bad.2"), first);
    EXPECT_EQ(readAll(m_file + ".bad.3"), second);
}

// A value of the wrong type is not an unread line, so the load lists nothing. Reading it as an
// integer throws a StoreError that names the value, its line (4: after REGEDIT4, the blank line
// and the key) and the file.
TEST_F(RegFileStoreTest, ValueOfTheWrongTypeIsReportedWithItsLine) {
    writeAll(m_file, QByteArray::fromStdString("REGEDIT4\r\n\r\n" + kLeftKey +
                                               "\"left\"=\"300\"\r\n\"top\"=dword:1\r\n"));
    auto session = open();
    EXPECT_TRUE(session->unreadParts().empty());
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", false));
    try {
        session->readInteger("left");
        ADD_FAILURE() << "a text read as an integer";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Invalid data type for 'left' on line 4 of " + m_file.toStdString());
    }
    // The load asks for a copy, so the save keeps the file before it replaces it.
    const KeptCopy kept = session->keepCopy();
    EXPECT_EQ(kept.path, (m_file + ".bad").toStdString());
    session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true);
    session->writeInteger("left", 5);
    session->commit();
    EXPECT_EQ(parsedFile(m_file).integer("SOFTWARE\\Brindlewick\\dudiraridav\\left", "left"), 5);
    // The kept copy still holds the old text value.
    EXPECT_NE(readAll(m_file + ".bad").indexOf("\"left\"=\"300\""), -1);
}

// The session that keeps the copy and the later save in the same run share one reading of the
// file. The save therefore reports the same path, and the folder ends with just the file and one
// .bad. After the commit the file has changed, so the next session reads it again and finds no
// unread parts.
TEST_F(RegFileStoreTest, OneReadingServesTheSessionsOfARunWhileTheFileIsUnchanged) {
    writeAll(m_file, QByteArray::fromStdString("REGEDIT4\r\n" + kLeftKey + "typo\r\n"));
    const KeptCopy kept = open()->keepCopy();
    ASSERT_TRUE(kept.made);
    // The save of the same run knows the copy is made and makes no other.
    auto save = open();
    EXPECT_EQ(save->keepCopy().path, kept.path);
    save->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true);
    save->writeInteger("left", 1);
    save->commit();
    EXPECT_EQ(filesIn(m_configHome + "/Brindlewick"), "dudiraridav.reg dudiraridav.reg.bad");
    // Saved, the file is another: the next session reads it.
    auto next = open();
    EXPECT_TRUE(next->unreadParts().empty());
    ASSERT_TRUE(next->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", false));
    EXPECT_EQ(next->readInteger("left"), 1);
}

// The file is write-only for its owner (0200), and the folders above are opened to others. A child
// running as an unprivileged user can then reach the folder but not read the file. Reading,
// keeping a copy and committing must each throw, and afterwards the file and the folder are as
// before.
TEST_F(RegFileStoreTest, UnreadableFileIsLeftAsItIs) {
    writeAll(m_file, QByteArray::fromStdString(writeRegFile(sampleSettings())));
    ASSERT_EQ(chmod(m_file.toLocal8Bit().constData(), 0200), 0);
    ASSERT_EQ(chmod(m_dir.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(m_configHome.toLocal8Bit().constData(), 0755), 0);
    // The unprivileged child reports: 0 as it should, else the step that went wrong.
    const auto attempt = [&] {
        dropRoot();
        ListLog log;
        RegFileStore store(m_file, log, "form1.create");
        try {
            store.keyExists("\\SOFTWARE");
            std::_Exit(1);
        } catch (const StoreError&) {
        }
        try {
            store.keepCopy();
            std::_Exit(2);
        } catch (const StoreError&) {
        }
        store.openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true);
        store.writeInteger("left", 1);
        try {
            store.commit();
            std::_Exit(3);
        } catch (const StoreError&) {
        }
        std::_Exit(0);
    };
    // EXPECT_EXIT runs attempt in a child process, so the dropped privileges never reach the test
    // process.
    EXPECT_EXIT(attempt(), testing::ExitedWithCode(0), "");
    // Read permission is restored so that the parent can check the content.
    ASSERT_EQ(chmod(m_file.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(parsedFile(m_file), sampleSettings());
    EXPECT_EQ(filesIn(m_configHome + "/Brindlewick"), "dudiraridav.reg");
}

// A settings path that is not a file the bar can read whole: refused before it is read,
// reported in words, never replaced, nothing beside it.
struct RefusedPath {
    const char* name;
    std::function<void(const QString& path)> make;
    std::string why; // what follows the path in the message
};

void PrintTo(const RefusedPath& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSettingsPath : public RegFileStoreTest,
                            public testing::WithParamInterface<RefusedPath> {};

// What identifies the thing at a path, so that "left alone" can be checked.
// Whatever a folder holds: files, links, pipes, folders.
std::string everythingIn(const QString& folder) {
    // Lists every kind of entry, hidden and system ones included, except . and .. .
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .join(' ')
        .toStdString();
}

// lstat describes a link itself rather than its target. Mode, inode, size and modification time
// together change if the entry is replaced or rewritten, and a missing entry gives absent.
std::string identityOf(const QString& path) {
    struct stat st {};
    if (::lstat(path.toLocal8Bit().constData(), &st) != 0)
        return "absent";
    return std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// Every refused path throws the same message on its first read and refuses to keep a copy. On
// commit the message adds that the file is left as it is. The entry at the path keeps its
// identity, and nothing appears beside it.
TEST_P(RefusedSettingsPath, IsNamedLeftAloneAndNeverRead) {
    ASSERT_TRUE(QDir().mkpath(m_configHome + "/Brindlewick"));
    GetParam().make(m_file);
    const std::string before = identityOf(m_file);
    const std::string message = m_file.toStdString() + GetParam().why;

    auto session = open();
    try {
        session->keyExists("\\SOFTWARE");
        ADD_FAILURE() << "the settings were read";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_THROW(session->keepCopy(), StoreError);
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
    session->writeInteger("left", 1);
    try {
        session->commit();
        ADD_FAILURE() << "the settings were written";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()), message + "; the settings file is left as it is");
    }
    EXPECT_EQ(identityOf(m_file), before);
    EXPECT_EQ(everythingIn(m_configHome + "/Brindlewick"), "dudiraridav.reg");
}

void makeFifo(const QString& path) {
    ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
}

void linkTo(const char* target, const QString& path) {
    ASSERT_EQ(symlink(target, path.toLocal8Bit().constData()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedSettingsPath,
    testing::Values(
        RefusedPath{"NamedPipe", makeFifo,
                    " is a named pipe, not a file; the bar does not read it"},
        RefusedPath{"EndlessDevice", [](const QString& path) { linkTo("/dev/zero", path); },
                    " is a device, not a file; the bar does not read it"},
        RefusedPath{"Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
                    " is a folder, not a file; the bar does not read it"},
        RefusedPath{"LargerThanAnySettings",
                    [](const QString& path) {
                        QByteArray text("REGEDIT4\r\n");
                        // 4 << 20 is 4 MiB, 4 194 304 bytes. The padding of comment characters
                        // brings the file to 4 194 305 bytes, one over the limit.
                        text += QByteArray((4 << 20) + 1 - text.size(), ';');
                        writeAll(path, text);
                    },
                    " is larger than 4 MiB, too large for a settings file; the bar does not "
                    "read it"},
        RefusedPath{"DanglingLinkLoop",
                    [](const QString& path) { linkTo(path.toLocal8Bit().constData(), path); },
                    ": Too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a pipe for writing blocks until a reader opens it, so the child exits only if the store
// opened the pipe. The store must throw without opening it: afterwards waitpid with WNOHANG
// returns 0, and the child is then killed and reaped.
TEST_F(RegFileStoreTest, WriterWaitingAtANamedPipeIsNotWoken) {
    ASSERT_TRUE(QDir().mkpath(m_configHome + "/Brindlewick"));
    makeFifo(m_file);
    // A writer that blocks until someone opens the pipe for reading.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The child blocks in this open while no reader exists.
        const int fd = ::open(m_file.toLocal8Bit().constData(), O_WRONLY);
        std::_Exit(fd >= 0 ? 0 : 1);
    }
    const auto reap = [&] {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    };
    EXPECT_THROW(open()->keyExists("\\SOFTWARE"), StoreError);
    int status = 0;
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the writer was let through";
    reap();
}

// 40 000 levels of two characters each make the 80 KB key line. The load must read it whole, and
// the save must write it back, with no other file left.
TEST_F(RegFileStoreTest, DeepKeyReadsAndSavesWhole) {
    // One key 40 000 levels deep with a value: an 80 KB line.
    std::string path = "SOFTWARE\\Brindlewick\\dudiraridav";
    for (int i = 0; i < 40000; ++i)
        path += "\\d";
    RegistryModel deep = sampleSettings();
    deep.setInteger(path, "deep", 5);
    writeAll(m_file, QByteArray::fromStdString(writeRegFile(deep)));
    {
        auto session = open();
        EXPECT_TRUE(session->unreadParts().empty());
        ASSERT_TRUE(session->openKey("\\" + path, false));
        EXPECT_EQ(session->readInteger("deep"), 5);
        ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
        session->writeInteger("left", 9);
        session->commit();
    }
    deep.setInteger("SOFTWARE\\Brindlewick\\dudiraridav\\left", "left", 9);
    EXPECT_EQ(parsedFile(m_file), deep);
    EXPECT_EQ(filesIn(m_configHome + "/Brindlewick"), "dudiraridav.reg");
}

// The settings folder is made read-only (0555) while the file stays readable, so an unprivileged
// child can load but cannot create anything in the folder. The commit must throw, and the old file
// and the folder's listing stay unchanged.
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
    // Write permission is restored before the parent inspects the folder.
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0755), 0);
    EXPECT_EQ(readAll(m_file), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"dudiraridav.reg"});
}

// A file standing where the settings folder should be makes commit throw, and that file is left as
// it was.
TEST_F(RegFileStoreTest, FolderThatIsAFileMakesCommitRaise) {
    writeAll(m_configHome + "/Brindlewick", "not a folder");
    auto session = open();
    ASSERT_TRUE(session->openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
    session->writeInteger("left", 1);
    EXPECT_THROW(session->commit(), StoreError);
    EXPECT_EQ(readAll(m_configHome + "/Brindlewick"), "not a folder");
}

// With an empty file path, reads throw and commit throws, while openKey for writing still
// succeeds.
TEST_F(RegFileStoreTest, NoConfigFolderMakesReadsAndCommitRaise) {
    ListLog log;
    RegFileStore store(QString(), log, "form1.create");
    EXPECT_THROW(store.keyExists("\\SOFTWARE"), StoreError);
    ASSERT_TRUE(store.openKey("\\SOFTWARE\\Brindlewick\\dudiraridav\\left", true));
    store.writeInteger("left", 1);
    EXPECT_THROW(store.commit(), StoreError);
}

// A helper program saves the two generations in turn without end. Eight times it is killed after a
// random 0 to 120 ms, and each time the file must parse as exactly one generation. The seed is
// printed with failures so a run can be repeated.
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
        // The helper at DUDI_REGFILE_SAVER gets the settings file as its only argument and
        // inherits the test's environment.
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
    // The next start clears away what the killed saves left.
    open();
    EXPECT_EQ(filesIn(m_configHome + "/Brindlewick"), "dudiraridav.reg");
}

// The two removed names are the settings file's name with a leading dot, then .saving- or
// .bad.saving-, then a six-character suffix; each is logged as an unfinished save. The kept names
// differ by a longer suffix, another base name or a missing leading dot.
TEST_F(RegFileStoreTest, StartRemovesTheTemporaryFilesOfUnfinishedSaves) {
    const QString folder = m_configHome + "/Brindlewick";
    const QByteArray settings = QByteArray::fromStdString(writeRegFile(sampleSettings()));
    writeAll(m_file, settings);
    const QStringList leftovers = {".dudiraridav.reg.saving-Ab12Cd",
                                   ".dudiraridav.reg.bad.saving-xyzXYZ"};
    // Names a user or another program may have given their own files.
    const QStringList others = {"dudiraridav.reg.backup", "dudiraridav.reg.AbCdEf",
                                ".dudiraridav.reg.saving-toolong1", "other.reg.saving-Ab12Cd"};
    for (const QString& name : leftovers + others)
        writeAll(folder + "/" + name, "half a save");

    auto session = open();
    EXPECT_TRUE(session->keyExists("\\SOFTWARE\\Brindlewick\\dudiraridav\\colors"));
    EXPECT_EQ(filesIn(folder), ".dudiraridav.reg.saving-toolong1 dudiraridav.reg "
                               "dudiraridav.reg.AbCdEf dudiraridav.reg.backup "
                               "other.reg.saving-Ab12Cd");
    ASSERT_EQ(m_log.lines.size(), 2u);
    for (const auto& [location, message] : m_log.lines) {
        EXPECT_EQ(location, "form1.close");
        EXPECT_NE(message.find("unfinished save"), std::string::npos) << message;
    }
    EXPECT_EQ(readAll(m_file), settings);
}

// The kept copy gets the same 0600 mode as the original, and the replaced file keeps 0600 too.
TEST_F(RegFileStoreTest, KeptCopyIsAsPrivateAsTheUsersFile) {
    writeAll(m_file, "not a settings file");
    ASSERT_EQ(chmod(m_file.toLocal8Bit().constData(), 0600), 0);
    save(sampleSettings());

    struct stat copy {};
    ASSERT_EQ(stat((m_file + ".bad").toLocal8Bit().constData(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 0777, 0600u);
    EXPECT_EQ(readAll(m_file + ".bad"), "not a settings file");
    struct stat replaced {};
    ASSERT_EQ(stat(m_file.toLocal8Bit().constData(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0600u);
}

// What a save onto a full file system leaves: the child's exit code names the first broken
// promise.
enum FullDiskResult { Kept = 0, Committed = 1, OldFileChanged = 2, LeftFiles = 3, Setup = 4 };
// Tells the parent that no private mount could be made, so the test is skipped rather than failed.
constexpr int kNoMountNamespace = 77;

// Fills the file system that holds folder to the last byte.
bool fillUp(const QString& folder) {
    const int fd = ::open((folder + "/filler").toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    const std::string block(4096, 'x');
    std::size_t size = block.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, block.data(), size);
        if (n < 0 && errno != ENOSPC)
            break;
        if (n <= 0)
            size /= 2;
    }
    return ::fsync(fd) == 0 && ::close(fd) == 0;
}

// In a private mount namespace, the settings folder is a tiny file system filled up after the
// old file was written; a save must fail and leave the old file as it was. The settings are
// small, as the program's are, so that a buffered write would only fail when flushed.
int saveOntoFullDisk(const QString& folder, const QString& file, const QByteArray& old) {
    // unshare gives the child its own mount namespace. Making / private keeps the next mount from
    // reaching the host, and a 64 KiB tmpfs is then mounted over the settings folder. Any failure
    // returns kNoMountNamespace.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        return kNoMountNamespace;
    {
        QFile out(file);
        // The old file is written and flushed before the filler, so it still fits on the small
        // file system.
        if (!out.open(QIODevice::WriteOnly) || out.write(old) != old.size() || !out.flush())
            return Setup;
    }
    if (!fillUp(folder))
        return Setup;
    ListLog log;
    try {
        RegFileStore store(file, log, "form1.close");
        RegistryModel changed = sampleSettings();
        // The changed value makes the save differ from the old content.
        changed.setInteger("\\SOFTWARE\\Brindlewick\\dudiraridav\\top", "top", 117);
        testing_support::writeThrough(changed, store);
        store.commit();
        return Committed;
    } catch (const StoreError&) {
    }
    if (readAll(file) != old)
        return OldFileChanged;
    // No temporary file and no empty copy: at most a whole copy of the old file.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const bool wholeCopy = left.contains("dudiraridav.reg.bad") && readAll(file + ".bad") == old;
    // The filler and the settings file are expected, plus a .bad only if it holds exactly the old
    // bytes. Anything else, such as a temporary file or a partial copy, returns LeftFiles.
    if (left.size() != 2 + (wholeCopy ? 1 : 0))
        return LeftFiles;
    return Kept;
}

struct FullDiskCase {
    const char* name;
    QByteArray old;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

class FullDisk : public RegFileStoreTest, public testing::WithParamInterface<FullDiskCase> {};

// The child runs the whole scenario and exits with a FullDiskResult; the parent only interprets
// the code.
TEST_P(FullDisk, SaveFailsAndKeepsTheOldFile) {
    const QString folder = m_configHome + "/Brindlewick";
    ASSERT_TRUE(QDir().mkpath(folder));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        std::_Exit(saveOntoFullDisk(folder, m_file, GetParam().old));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMountNamespace)
        GTEST_SKIP() << "no private mount namespace for a small file system (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), Kept)
        << "1 committed, 2 old file changed, 3 files left behind, 4 set-up failed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FullDisk,
    testing::Values(FullDiskCase{"Settings",
                                 QByteArray::fromStdString(writeRegFile(sampleSettings()))},
                    FullDiskCase{"Unreadable", "REGEDIT4\r\n\"left\"=dword:zz\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dudi
