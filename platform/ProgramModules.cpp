#include "platform/ProgramModules.h"

#include <QCoreApplication>
#include <QDir>

namespace dudi {

// The path to the installed modules is relative, so a moved or unpacked tree still works.
QStringList programModuleFolders(const QString& chosenDir) {
    if (!chosenDir.isEmpty())
        return {chosenDir};
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.path(),
            QDir::cleanPath(programDir.filePath(QStringLiteral(DUDI_MODULES_FROM_PROGRAM)))};
}

} // namespace dudi
