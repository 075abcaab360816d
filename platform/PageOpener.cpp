/*
 * Hands the strictly parsed address to Qt's desktop services and ignores whether the opening
 * succeeded.
 */
#include "platform/PageOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace dudi {

void DesktopPageOpener::open(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

} // namespace dudi
