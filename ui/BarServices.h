#pragma once
// What the clock bar needs from the outside world: the composition root hands in the real
// services, tests the fakes of tests/support. Built with named fields; none may be left out.

#include "core/LocaleFacts.h"
#include "core/MenuLinks.h"
#include "ports/Clock.h"
#include "ports/PageOpener.h"
#include "ports/StoreSession.h"
#include "ports/SystemFacts.h"
#include "ports/TrayService.h"
#include "ports/UserMessages.h"

namespace dudi {

struct BarServices {
    Clock& clock;
    PageOpener& pages;
    TrayService& tray;
    const SystemFacts& facts;
    StoreOpener openStore;
    LocaleFacts locale;
    MenuLinksFile links;
    ShowError showError;
    ShowNotice showNotice;
    PrintError printError;
};

} // namespace dudi
