#pragma once
// The settings file that stands in for the registry: one REGEDIT4 text file per user.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

#include "core/MemoryStore.h"
#include "core/RegistryModel.h"
#include "platform/StoreSession.h"

namespace dudi {

/// Reads the whole file when constructed (an absent file is an empty store). When the file
/// cannot be read or parsed, every read raises StoreError naming the file and the problem,
/// while writes go to an empty model; commit() then keeps the unparsable file beside the new
/// one as <file>.bad before replacing it, and refuses to replace a file it could not read.
class RegFileStore final : public StoreSession {
public:
    RegFileStore(QString filePath, Logger& log, std::string_view location);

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

private:
    void load();
    void throwIfUnreadable() const;
    void keepUnparsableCopy();

    QString m_path;
    Logger& m_log;
    std::string m_location;
    RegistryModel m_model;
    MemoryStore m_store{m_model};
    std::string m_problem;     // why the stored settings cannot be read; empty when they can
    bool m_unparsable = false; // the file was read but is not a settings file
};

} // namespace dudi
