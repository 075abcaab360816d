#pragma once
// Opening web pages through the desktop.

#include <QObject>

#include <string>

#include "ports/PageOpener.h"

namespace dudi {

/// The desktop's own way to open a page: xdg-open on Linux desktops, the shell on Windows.
class DesktopPageOpener final : public PageOpener {
public:
    void open(const std::string& address) override;

private:
    QObject m_launches; // what a launcher's end reports to; gone with the opener
};

} // namespace dudi
