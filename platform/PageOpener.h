#pragma once
// Opening a web page in the user's browser.

#include <string>

namespace dudi {

class PageOpener {
public:
    PageOpener() = default;
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;
    virtual ~PageOpener() = default;

    /// Asks the desktop to open the address; a failure is ignored, as a link's should be.
    virtual void open(const std::string& address) = 0;
};

class DesktopPageOpener final : public PageOpener {
public:
    void open(const std::string& address) override;
};

} // namespace dudi
