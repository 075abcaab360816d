#pragma once
// The program's loadable modules (audio output, network fetch), found where the program is.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <string>

namespace dudi {

/// The folders a module is looked for in, in order: chosenDir when one is given, else beside
/// the program (the build tree), then the program's own folder under the library folder.
QStringList programModuleFolders(const QString& chosenDir);

/// Loads the module fileName from the first of those folders that has it; raises Error with
/// every folder's reason when none does.
template <typename Error>
void loadProgramModule(QLibrary& module, const QString& chosenDir, const char* fileName,
                       const std::string& what) {
    QStringList failures;
    for (const QString& folder : programModuleFolders(chosenDir)) {
        module.setFileName(folder + QLatin1Char('/') + QString::fromLatin1(fileName));
        if (module.load())
            return;
        failures << module.errorString();
    }
    throw Error(what + ": " + failures.join(QStringLiteral("; ")).toStdString());
}

} // namespace dudi
