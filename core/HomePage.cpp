#include "core/UpdateCheck.h"

// Set by the build (DUDI_HOME_PAGE): a packager's own site, or the project's by default. Kept
// in this file alone, so that only it is compiled again when the setting changes.
#ifndef DUDI_HOME_PAGE
#error "DUDI_HOME_PAGE must name the program's home page"
#endif

namespace dudi {

std::string_view homePage() {
    return DUDI_HOME_PAGE;
}

} // namespace dudi
