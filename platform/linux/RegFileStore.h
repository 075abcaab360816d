#pragma once
// The settings file that stands in for the registry: one REGEDIT4 text file per user.

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/AppError.h"
#include "core/MemoryStore.h"
#include "core/RegistryModel.h"
#include "ports/StoreSession.h"

namespace dudi {

/// What was read of the settings file, shared by the sessions opened while the file stays as
/// it was, so that a run reads it once however many sequences it serves.
struct SettingsFileReading;

/// The file is read line by line: every line that reads is taken, the others are listed by
/// unreadParts(). A file that cannot be read at all (no folder for it, no permission) makes
/// every read raise StoreError naming it, and commit() then leaves it as it is. Whenever the
/// load did not take everything (lines that do not read, or keepCopy() asked for because a
/// value was of the wrong type), the file as it was is kept as <file>.bad (or .bad.2, .bad.3
/// ... when an older, different copy is there) before a save replaces it.
class RegFileStore final : public StoreSession {
public:
    /// Reads the file now; an absent file is an empty store.
    RegFileStore(QString filePath, Logger& log, std::string_view location);
    /// Takes what an earlier session read when the file has not changed since, else reads
    /// it and leaves the new reading in shared.
    RegFileStore(QString filePath, Logger& log, std::string_view location,
                 std::shared_ptr<SettingsFileReading>& shared);
    ~RegFileStore() override;

    /// $XDG_CONFIG_HOME/Brindlewick/dudiraridav.reg, or empty when there is no such folder.
    static QString defaultFilePath();

    bool keyExists(std::string_view keyPath) override;
    bool openKey(std::string_view keyPath, bool canCreate) override;
    bool valueExists(std::string_view name) override;
    std::int32_t readInteger(std::string_view name) override;
    std::string readString(std::string_view name) override;
    void writeInteger(std::string_view name, std::int32_t value) override;
    void writeString(std::string_view name, std::string_view value) override;
    void closeKey() override;
    /// Writes the file atomically (a temporary file renamed over it), creating its folder.
    void commit() override;

    std::vector<std::string> unreadParts() const override;
    KeptCopy keepCopy() override;

private:
    void throwIfUnreadable() const;
    [[noreturn]] void rethrowWithLine(const StoreError& error, std::string_view name) const;

    QString m_path;
    Logger& m_log;
    std::string m_location;
    std::shared_ptr<SettingsFileReading> m_file;
    RegistryModel m_model; // this session's settings: what was read, then what is written
    MemoryStore m_store{m_model};
    std::optional<std::string> m_currentKey;
};

} // namespace dudi
