#include "platform/linux/RegFileStore.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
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

    static FileIdentity of(const QString& path) {
        FileIdentity id;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return id;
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

QByteArray readAll(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QByteArray bytes = file.readAll();
    *ok = file.error() == QFileDevice::NoError;
    return bytes;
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
        reading->identity = FileIdentity::of(path);
        if (!reading->identity.exists)
            return reading;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            reading->mode = st.st_mode & 07777;
        bool ok = false;
        reading->bytes = readAll(path, &ok);
        if (!ok) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            reading->unreadable = local(path) + ": " + local(file.errorString());
            return reading;
        }
        reading->parsed =
            parseRegFile(std::string_view(reading->bytes.constData(), reading->bytes.size()));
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
            bool ok = false;
            if (readAll(candidate, &ok) == file.bytes && ok) {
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
