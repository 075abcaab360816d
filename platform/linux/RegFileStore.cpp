#include "platform/linux/RegFileStore.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/RegFileFormat.h"
#include "platform/SystemServices.h"
#include "platform/linux/FileReplacement.h"

namespace dudi {

namespace {

std::string local(const QString& text) {
    return text.toStdString();
}

/// What tells one state of a file from another: a save, an edit or a replacement changes it.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    /// With error, the system's reason when the path could not be looked at.
    static FileIdentity of(const QString& path, int* error = nullptr) {
        FileIdentity id;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            if (error)
                *error = errno;
            return id;
        }
        id = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
        return id;
    }

    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        const auto same = [](const timespec& x, const timespec& y) {
            return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
        };
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
               a.size == b.size && same(a.modified, b.modified) && same(a.changed, b.changed);
    }
};

// The bar's own file holds a few hundred bytes; a file far past that is not its settings, and
// reading it would only cost the start its time and memory.
constexpr qsizetype kSettingsFileLimit = 4 << 20;
constexpr std::string_view kSettingsFileLimitText = "4 MiB";

/// A file read whole, or why it was not.
struct FileContent {
    QByteArray bytes;
    mode_t mode = 0600;
    std::string error; // empty when read
};

/// What a path is when it is not a regular file, in words.
std::string_view kindOf(mode_t mode) {
    static constexpr struct {
        mode_t type;
        std::string_view words;
    } kKinds[] = {
        {S_IFDIR, "a folder"}, {S_IFIFO, "a named pipe"}, {S_IFCHR, "a device"},
        {S_IFBLK, "a device"}, {S_IFSOCK, "a socket"},
    };
    for (const auto& kind : kKinds)
        if ((mode & S_IFMT) == kind.type)
            return kind.words;
    return "not a regular file";
}

std::string notAFile(const std::string& shown, mode_t mode) {
    return shown + " is " + std::string(kindOf(mode)) + ", not a file; the bar does not read it";
}

/// Reads a regular file of at most kSettingsFileLimit bytes. Anything else is refused before
/// it is read: a named pipe would hold the start until someone writes to it and a device
/// such as /dev/zero never ends. The error names the path and the system's own reason.
FileContent readSettingsBytes(const QString& path) {
    FileContent content;
    const QByteArray name = QFile::encodeName(path);
    const std::string shown = local(path);
    const auto failed = [&](int error) {
        content.error = shown + ": " + std::strerror(error);
        return std::move(content);
    };
    // Looked at before it is opened: even opening a named pipe would wake a waiting writer.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode)) {
        content.error = notAFile(shown, st.st_mode);
        return content;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // Replaced between the look and the opening: what was opened is what counts.
    if (::fstat(fd, &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode)) {
        content.error = notAFile(shown, st.st_mode);
        return content;
    }
    content.mode = st.st_mode & 07777;
    const auto tooLarge = [&] {
        content.error = shown + " is larger than " + std::string(kSettingsFileLimitText) +
                        ", too large for a settings file; the bar does not read it";
        content.bytes.clear();
        return std::move(content);
    };
    if (st.st_size > kSettingsFileLimit)
        return tooLarge();
    // The size is only a hint: a file that grows while it is read stops at the limit too.
    qsizetype have = 0;
    for (;;) {
        if (content.bytes.size() - have < 4096)
            content.bytes.resize(
                std::min(have + std::max<qsizetype>(have, 65536), kSettingsFileLimit + 1));
        const ssize_t got = ::read(fd, content.bytes.data() + have,
                                   static_cast<std::size_t>(content.bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        have += got;
        if (have > kSettingsFileLimit)
            return tooLarge();
    }
    content.bytes.resize(have);
    return content;
}

/// Replaces target with the bytes, so that a crash or a full disk leaves the old content.
void writeAtomically(const QString& target, std::string_view bytes) {
    createFolders(local(QFileInfo(target).absolutePath()));
    replaceFile(local(target), bytes);
}

} // namespace

struct SettingsFileReading {
    QString path;
    FileIdentity identity;
    /// Why nothing of the file is known; empty when it was read (or is absent).
    std::string unreadable;
    QByteArray bytes;
    mode_t mode = 0600;
    RegParseResult parsed;
    /// The load did not take everything: a copy must be kept before a save replaces the file.
    bool copyNeeded = false;
    std::string copyPath;

    static std::shared_ptr<SettingsFileReading> read(const QString& path, Logger& log,
                                                     std::string_view location) {
        auto reading = std::make_shared<SettingsFileReading>();
        reading->path = path;
        if (path.isEmpty()) {
            reading->unreadable = "There is no folder for the settings file";
            return reading;
        }
        for (const std::string& leftover : removeUnfinishedSaves(local(path)))
            log.debuglog(location, "Removed the temporary file of an unfinished save: " + leftover);
        int error = 0;
        reading->identity = FileIdentity::of(path, &error);
        // No file, or no folder for it, is a first start; a path that cannot be looked at
        // (a loop of links, a folder closed to the user) is a file that cannot be read.
        if (!reading->identity.exists && error != ENOENT && error != ENOTDIR)
            reading->unreadable = local(path) + ": " + std::strerror(error);
        if (!reading->identity.exists)
            return reading;
        try {
            FileContent content = readSettingsBytes(path);
            if (!content.error.empty()) {
                reading->unreadable = std::move(content.error);
                return reading;
            }
            reading->mode = content.mode;
            reading->bytes = std::move(content.bytes);
            reading->parsed =
                parseRegFile(std::string_view(reading->bytes.constData(), reading->bytes.size()));
        } catch (const std::bad_alloc&) {
            // Like a file that cannot be read: the bar starts with its defaults and leaves
            // the file as it is.
            reading->bytes.clear();
            reading->parsed = {};
            reading->unreadable = local(path) + ": not enough memory to read it";
            return reading;
        }
        reading->copyNeeded = !reading->parsed.ok();
        return reading;
    }

    bool stillCurrent(const QString& p) const {
        return p == path && !path.isEmpty() && FileIdentity::of(path) == identity;
    }
};

RegFileStore::RegFileStore(QString filePath, Logger& log, std::string_view location)
    : m_path(std::move(filePath)), m_log(log), m_location(location),
      m_file(SettingsFileReading::read(m_path, log, location)), m_model(m_file->parsed.model) {}

RegFileStore::RegFileStore(QString filePath, Logger& log, std::string_view location,
                           std::shared_ptr<SettingsFileReading>& shared)
    : m_path(std::move(filePath)), m_log(log), m_location(location) {
    if (!shared || !shared->stillCurrent(m_path))
        shared = SettingsFileReading::read(m_path, log, location);
    m_file = shared;
    m_model = m_file->parsed.model;
}

RegFileStore::~RegFileStore() = default;

QString RegFileStore::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/Brindlewick/dudiraridav.reg");
}

void RegFileStore::throwIfUnreadable() const {
    if (!m_file->unreadable.empty())
        throw StoreError(m_file->unreadable);
}

void RegFileStore::rethrowWithLine(const StoreError& error, std::string_view name) const {
    std::string text = error.what();
    if (m_currentKey)
        if (const auto line = m_file->parsed.lineOf(*m_currentKey, name))
            text += " on line " + std::to_string(*line) + " of " + local(m_path);
    throw StoreError(text);
}

bool RegFileStore::keyExists(std::string_view keyPath) {
    throwIfUnreadable();
    return m_store.keyExists(keyPath);
}

bool RegFileStore::openKey(std::string_view keyPath, bool canCreate) {
    // A save opens its keys with creation allowed and writes into the model; a load opens
    // only keys it found and must learn that nothing could be read.
    if (!canCreate)
        throwIfUnreadable();
    const bool opened = m_store.openKey(keyPath, canCreate);
    m_currentKey.reset();
    if (opened)
        m_currentKey = std::string(keyPath);
    return opened;
}

bool RegFileStore::valueExists(std::string_view name) {
    throwIfUnreadable();
    return m_store.valueExists(name);
}

std::int32_t RegFileStore::readInteger(std::string_view name) {
    throwIfUnreadable();
    try {
        return m_store.readInteger(name);
    } catch (const StoreError& e) {
        rethrowWithLine(e, name);
    }
}

std::string RegFileStore::readString(std::string_view name) {
    throwIfUnreadable();
    try {
        return m_store.readString(name);
    } catch (const StoreError& e) {
        rethrowWithLine(e, name);
    }
}

void RegFileStore::writeInteger(std::string_view name, std::int32_t value) {
    m_store.writeInteger(name, value);
}

void RegFileStore::writeString(std::string_view name, std::string_view value) {
    m_store.writeString(name, value);
}

void RegFileStore::closeKey() {
    m_store.closeKey();
    m_currentKey.reset();
}

std::vector<std::string> RegFileStore::unreadParts() const {
    std::vector<std::string> parts;
    for (const RegLineProblem& problem : m_file->parsed.problems)
        parts.push_back("line " + std::to_string(problem.line) + ": " + problem.reason);
    return parts;
}

KeptCopy RegFileStore::keepCopy() {
    SettingsFileReading& file = *m_file;
    file.copyNeeded = true;
    if (!file.copyPath.empty())
        return {file.copyPath, false};
    if (!file.unreadable.empty())
        throw StoreError(file.unreadable + "; no copy of it could be kept");
    if (!file.identity.exists)
        return {};
    // A later start with a broken file must not overwrite an older copy: each different
    // content gets a name of its own, the same content keeps the one it has.
    for (int n = 1;; ++n) {
        const QString candidate =
            m_path + QStringLiteral(".bad") + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        if (QFileInfo::exists(candidate)) {
            const FileContent kept = readSettingsBytes(candidate);
            if (kept.error.empty() && kept.bytes == file.bytes) {
                file.copyPath = local(candidate);
                return {file.copyPath, false};
            }
            continue;
        }
        replaceFile(local(candidate), std::string_view(file.bytes.constData(), file.bytes.size()),
                    file.mode);
        file.copyPath = local(candidate);
        return {file.copyPath, true};
    }
}

void RegFileStore::commit() {
    if (!m_store.written())
        return;
    if (!m_file->unreadable.empty())
        throw StoreError(m_file->unreadable + "; the settings file is left as it is");
    const std::string text = writeRegFile(m_model);
    if (m_file->copyNeeded && m_file->copyPath.empty()) {
        const KeptCopy kept = keepCopy();
        m_log.debuglog(m_location, "The settings file as it was is kept as " + kept.path);
    }
    writeAtomically(m_path, text);
}

StoreOpener settingsStoreOpener() {
    // One reading serves the load, the first show and the save of a run while the file is
    // unchanged.
    auto lastReading = std::make_shared<std::shared_ptr<SettingsFileReading>>();
    return [lastReading](Logger& log, std::string_view location) {
        return std::make_shared<RegFileStore>(RegFileStore::defaultFilePath(), log, location,
                                              *lastReading);
    };
}

} // namespace dudi
