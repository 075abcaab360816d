/*
 * Parses the built-in menu-links resource and the user's file, then merges the two, with the
 * user's list passed as the second input.
 */
#include "platform/MenuLinksSource.h"

#include <QFile>
#include <QStandardPaths>

namespace dudi {
namespace {

std::string readAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file yields empty text, so the user's file may be absent.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace

std::string userMenuLinksPath() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Brindlewick/menulinks.tsv"))
        .toStdString();
}

MenuLinksFile loadMenuLinks() {
    const std::string userPath = userMenuLinksPath();
    MenuLinksFile user = parseMenuLinks(readAll(QString::fromStdString(userPath)));
    // Each problem is prefixed with the user's path and a space, so every message names the file
    // it came from.
    for (std::string& problem : user.problems)
        problem.insert(0, userPath + " ");
    return mergeMenuLinks(parseMenuLinks(readAll(QStringLiteral(":/menulinks.tsv"))), user);
}

} // namespace dudi
