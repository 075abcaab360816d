#pragma once
// The clock bar's world in a window test: fake services, a store in memory and every message
// the bar gives captured, with the bar wired as the program's composition root wires it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MenuLinks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeTray.h"
#include "ui/BarHooks.h"
#include "ui/BarServices.h"
#include "ui/Unit1.h"

namespace dudi::fakes {

struct BarRig {
    FakeClock clock;
    RecordingPageOpener pages;
    FakeTray tray;
    FakeSystemFacts facts;
    RegistryModel registry;
    StoreScript store;
    std::vector<std::string> errors;  // error boxes
    std::vector<std::string> notices; // notices
    std::vector<std::string> printed; // lines on standard error
    /// Runs inside an error box, as whatever happens while the box waits for its OK.
    std::function<void()> onError;

    /// Every service named, the tray given or the rig's own.
    BarServices services(TrayService& shownIn, MenuLinksFile links = {}) {
        return {.clock = clock,
                .pages = pages,
                .tray = shownIn,
                .facts = facts,
                .openStore =
                    [this](Logger&, std::string_view) {
                        return std::make_shared<MemorySession>(registry, store);
                    },
                .locale = LocaleFacts{},
                .links = std::move(links),
                .showError =
                    [this](const std::string& text) {
                        errors.push_back(text);
                        if (onError)
                            onError();
                    },
                .showNotice = [this](const std::string& text) { notices.push_back(text); },
                .printError = [this](const std::string& text) { printed.push_back(text); }};
    }
    BarServices services(MenuLinksFile links = {}) { return services(tray, std::move(links)); }

    /// Undoes the bar's hooks before the bar goes.
    struct Unhook {
        std::unique_ptr<BarHooks> hooks;
        void operator()(TForm1* bar) {
            hooks.reset();
            delete bar;
        }
    };
    using Bar = std::unique_ptr<TForm1, Unhook>;

    /// The bar hooked up as the composition root hooks it (the global log, the page failures).
    Bar makeBar(BarServices services) {
        auto* bar = new TForm1(std::move(services));
        return Bar(bar, Unhook{std::make_unique<BarHooks>(*bar, pages)});
    }
    Bar makeBar(MenuLinksFile links = {}) { return makeBar(services(std::move(links))); }
};

} // namespace dudi::fakes
