// What the hidden windows created at start-up cost: each one built and destroyed, offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <optional>

#include "core/DebugLog.h"
#include "platform/VersionFetch.h"
#include "ports/Autostart.h"
#include "ports/PageOpener.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Debugwindow.h"
#include "ui/optunit.h"

namespace {

// Opens no page, so that building the options dialog starts no browser.
class NoPages final : public dudi::PageOpener {
public:
    void open(const std::string&) override {}
};

// Reports autostart as off and ignores changes, so that the benchmark never touches the desktop's
// autostart entries.
class NoAutostart final : public dudi::Autostart {
public:
    bool isEnabled() const override { return false; }
    void setEnabled(bool) override {}
};

// A single log shared by every window for the whole run, built with a fixed time text.
dudi::DebugLog& log() {
    static dudi::DebugLog instance([] { return std::string("00:00:00.0"); }, [] { return true; });
    return instance;
}

// The settings and services are made once outside the loop, so each iteration measures only one
// dialog being built and destroyed; the colour chooser it is given always returns no colour.
void optionsDialog(benchmark::State& state) {
    dudi::TClockSettings settings;
    NoPages pages;
    dudi::VersionFetch versions;
    NoAutostart autostart;
    for (auto _ : state) {
        dudi::TForm2 dialog(
            {settings, log(), [] {}, pages, versions, autostart,
             [](dudi::ColourValue, QWidget*) { return std::optional<dudi::ColourValue>(); },
             [](const std::string&) {}});
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(optionsDialog)->Unit(benchmark::kMicrosecond);

void aboutBoxAndDebugWindow(benchmark::State& state) {
    for (auto _ : state) {
        dudi::Tdebug_window debugWindow(log());
        // The about box's callback captures debugWindow by reference, which holds because
        // debugWindow is declared first and so is destroyed after the about box.
        dudi::Tform4_aboutbox about([&debugWindow] { debugWindow.show(); });
        benchmark::DoNotOptimize(&about);
    }
}
BENCHMARK(aboutBoxAndDebugWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is constructed, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs after QApplication so that Qt has already taken its own arguments out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
