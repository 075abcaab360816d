#pragma once
// A notification area for tests.

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "ports/TrayService.h"

namespace dudi::fakes {

/// A notification area as naive as the platform's: every add() puts up another icon, and only
/// the bar's own discipline keeps it at one.
class FakeTray final : public TrayService {
public:
    struct Call {
        std::string what;
        std::string tip;
        TrayIcon icon = TrayIcon::Application;
    };

    bool available = true;
    bool failAdd = false;
    int icons = 0;
    int mostIcons = 0;
    std::string tip;
    TrayIcon icon = TrayIcon::Application;
    std::vector<Call> calls;

    bool isAvailable() const override { return available; }
    void add(const std::string& newTip, TrayIcon newIcon) override {
        calls.push_back({"add", newTip, newIcon});
        if (failAdd)
            throw PlatformError("icon refused");
        ++icons;
        mostIcons = std::max(mostIcons, icons);
        tip = newTip;
        icon = newIcon;
    }
    void change(const std::string& newTip, TrayIcon newIcon) override {
        calls.push_back({"change", newTip, newIcon});
        if (icons == 0)
            return;
        tip = newTip;
        icon = newIcon;
    }
    void remove() override {
        calls.push_back({"remove", {}, TrayIcon::Application});
        icons = 0;
    }
    bool isRegistered() const override { return icons > 0; }

    void click(TrayClick c) const { clicked(c); }
};

} // namespace dudi::fakes
