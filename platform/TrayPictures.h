#pragma once
// What every tray back-end shows: the icon's pictures and its tip as Qt text.

#include <QIcon>
#include <QString>

#include <string>

#include "core/TrayContent.h"

namespace dudi {

/// The picture for icon; raises PlatformError when it cannot be loaded.
QIcon loadTrayIcon(TrayIcon icon);

/// The tip with plain line breaks.
QString toolTipText(const std::string& tip);

} // namespace dudi
