#pragma once
// Opening a web page in the user's browser.

#include <functional>
#include <string>
#include <utility>

namespace dudi {

class PageOpener {
public:
    /// Hears of an address that could not be opened, and why.
    using FailureHandler = std::function<void(const std::string& address, const std::string& why)>;

    PageOpener() = default;
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;
    virtual ~PageOpener() = default;

    /// Asks the desktop to open the address. When no browser takes it, the failure handler
    /// hears of it, at once or when the desktop's launcher gives up.
    virtual void open(const std::string& address) = 0;

    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

protected:
    void failed(const std::string& address, const std::string& why) const {
        if (m_onFailure)
            m_onFailure(address, why);
    }

private:
    FailureHandler m_onFailure;
};

} // namespace dudi
