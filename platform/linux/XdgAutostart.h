#pragma once
// The desktop entry in $XDG_CONFIG_HOME/autostart that desktops start at login.

#include <QString>

#include "ports/Autostart.h"

namespace dudi {

class XdgAutostart final : public Autostart {
public:
    /// folder is the autostart folder (created when needed).
    XdgAutostart(QString folder, std::string programPath);

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

    QString entryPath() const;

private:
    QString m_folder;
    std::string m_programPath;
};

} // namespace dudi
