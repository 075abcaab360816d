#include "platform/linux/RegFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <sys/stat.h>
#include <utility>

#include "core/RegFileFormat.h"
#include "platform/linux/FileReplacement.h"

namespace dudi {
namespace {

std::string local(const QString& text) {
    return text.toStdString();
}

/// Replaces target with the bytes, so that a crash or a full disk leaves the old content.
void writeAtomically(const QString& target, std::string_view bytes,
                     std::optional<mode_t> mode = std::nullopt) {
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw StoreError("Cannot create the folder of " + local(target));
    replaceFile(local(target), bytes, mode);
}

} // namespace

RegFileStore::RegFileStore(QString filePath, Logger& log, std::string_view location)
    : m_path(std::move(filePath)), m_log(log), m_location(location) {
    load();
}

QString RegFileStore::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/Brindlewick/dudiraridav.reg");
}

void RegFileStore::load() {
    if (m_path.isEmpty()) {
        m_problem = "There is no folder for the settings file";
        return;
    }
    for (const std::string& leftover : removeUnfinishedSaves(local(m_path)))
        m_log.debuglog(m_location, "Removed the temporary file of an unfinished save: " + leftover);
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = local(m_path) + ": " + local(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_problem = local(m_path) + ": " + local(file.errorString());
        return;
    }
    RegParseResult parsed = parseRegFile(std::string_view(bytes.constData(), bytes.size()));
    if (!parsed.ok()) {
        m_problem = local(m_path) + " line " + std::to_string(parsed.failureLine) + ": " +
                    parsed.failureReason;
        m_unparsable = true;
        return;
    }
    m_model = std::move(parsed.model);
}

void RegFileStore::throwIfUnreadable() const {
    if (!m_problem.empty())
        throw StoreError(m_problem);
}

bool RegFileStore::keyExists(std::string_view keyPath) {
    throwIfUnreadable();
    return m_store.keyExists(keyPath);
}

bool RegFileStore::openKey(std::string_view keyPath, bool canCreate) {
    // A save opens its keys with creation allowed and writes into an empty model; a load
    // opens only keys it found and must learn that nothing could be read.
    if (!canCreate)
        throwIfUnreadable();
    return m_store.openKey(keyPath, canCreate);
}

bool RegFileStore::valueExists(std::string_view name) {
    throwIfUnreadable();
    return m_store.valueExists(name);
}

std::int32_t RegFileStore::readInteger(std::string_view name) {
    throwIfUnreadable();
    return m_store.readInteger(name);
}

std::string RegFileStore::readString(std::string_view name) {
    throwIfUnreadable();
    return m_store.readString(name);
}

void RegFileStore::writeInteger(std::string_view name, std::int32_t value) {
    m_store.writeInteger(name, value);
}

void RegFileStore::writeString(std::string_view name, std::string_view value) {
    m_store.writeString(name, value);
}

void RegFileStore::closeKey() {
    m_store.closeKey();
}

void RegFileStore::keepUnparsableCopy() {
    const QString keptAside = m_path + QStringLiteral(".bad");
    QFile file(m_path);
    // Gone since it was read: nothing is left to keep.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError("Cannot keep " + local(m_path) + " aside: " + local(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError("Cannot keep " + local(m_path) + " aside: " + local(file.errorString()));
    // The copy is as private as the user's file.
    struct stat original {};
    if (::stat(QFile::encodeName(m_path).constData(), &original) != 0)
        throw StoreError("Cannot keep " + local(m_path) + " aside: it is gone");
    replaceFile(local(keptAside), std::string_view(bytes.constData(), bytes.size()),
                original.st_mode & 07777);
    m_log.debuglog(m_location, "Unreadable settings file kept as " + local(keptAside));
}

void RegFileStore::commit() {
    if (!m_store.written())
        return;
    if (!m_problem.empty() && !m_unparsable)
        throw StoreError(m_problem + "; the settings file is left as it is");
    const std::string text = writeRegFile(m_model);
    if (m_unparsable)
        keepUnparsableCopy();
    writeAtomically(m_path, text);
    m_problem.clear();
    m_unparsable = false;
}

std::unique_ptr<StoreSession> openSettingsStore(Logger& log, std::string_view location) {
    return std::make_unique<RegFileStore>(RegFileStore::defaultFilePath(), log, location);
}

} // namespace dudi
