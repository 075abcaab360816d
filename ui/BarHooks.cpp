/*
 * Wires the bar in for as long as the object lives: the constructor routes the application's error
 * log and failed page openings to the bar, and the destructor clears both.
 */
#include "ui/BarHooks.h"

#include "ports/PageOpener.h"
#include "ui/GuardedApplication.h"
#include "ui/Unit1.h"

namespace dudi {

BarHooks::BarHooks(TForm1& bar, PageOpener& pages) : m_pages(pages) {
    GuardedApplication::setLog(&bar.debugLog());
    m_pages.setFailureHandler([&bar](const std::string& address, const std::string& why) {
        bar.pageFailed(address, why);
    });
}

BarHooks::~BarHooks() {
    m_pages.setFailureHandler({});
    GuardedApplication::setLog(nullptr);
}

} // namespace dudi
