/*
 * Loads the clock bar's module and resolves its entry, turning a load error or a missing entry
 * into one line on standard error and a null result.
 */
#include "app/BarModuleLoad.h"

#include <cstdio>
#include <stdexcept>

#include "platform/ProgramModules.h"

namespace dudi {

DudiBarMainFn loadBarModule(QLibrary& module) {
    try {
        loadProgramModule<std::runtime_error>(module, QString(), kBarModuleName,
                                              "cannot load the clock bar");
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "dudiraridav: %s\n", error.what());
        return nullptr;
    }
    // A library without the entry symbol still loads, but resolves to null here.
    const auto run = reinterpret_cast<DudiBarMainFn>(module.resolve(kBarMainName));
    if (!run)
        std::fprintf(stderr, "dudiraridav: cannot load the clock bar: %s is not the program's\n",
                     qPrintable(module.fileName()));
    return run;
}

} // namespace dudi
