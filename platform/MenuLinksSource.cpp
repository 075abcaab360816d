#include "platform/MenuLinksSource.h"

#include <QFile>
#include <QStandardPaths>

namespace dudi {
namespace {

std::string readAll(const QString& path) {
    QFile file(path);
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
    MenuLinksFile user = parseMenuLinks(readAll(QString::fromStdString(userMenuLinksPath())));
    if (!user.links.empty())
        return user;
    MenuLinksFile builtIn = parseMenuLinks(readAll(QStringLiteral(":/menulinks.tsv")));
    builtIn.problems.insert(builtIn.problems.begin(), user.problems.begin(), user.problems.end());
    return builtIn;
}

} // namespace dudi
