// Prints the plug-in file of each window-system platform the bar runs on, as Qt finds it, one
// line each: "depends FILE" for the platform the bar prefers, "recommends FILE" for those it
// falls back to. The package's dependencies on Qt's plug-ins are read from it.
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <cstdio>

#include "core/DesktopPlatform.h"

namespace {

// The platform plug-in whose metadata names the platform; empty when Qt has none.
QString pluginFileOf(const QDir& folder, const QString& platform) {
    for (const QString& name : folder.entryList(QDir::Files)) {
        QString file = folder.filePath(name);
        // Reads the plug-in's metadata without loading it.
        const QJsonArray keys = QPluginLoader(file)
                                    .metaData()
                                    .value(QStringLiteral("MetaData"))
                                    .toObject()
                                    .value(QStringLiteral("Keys"))
                                    .toArray();
        if (keys.contains(platform))
            return file;
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    bool first = true;
    for (const std::string_view name : dudi::desktopPlatforms()) {
        const QString platform =
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        const QString file = pluginFileOf(folder, platform);
        if (file.isEmpty()) {
            std::fprintf(stderr, "no plug-in for the platform %s in %s\n", qPrintable(platform),
                         qPrintable(folder.path()));
            return 1;
        }
        std::printf("%s %s\n", first ? "depends" : "recommends", qPrintable(file));
        first = false;
    }
    return 0;
}
