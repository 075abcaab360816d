// Writes a settings record that differs from the defaults in every value through the current
// user's settings store, or loads the store as the bar does at creation and prints what it
// got, one setting a line. Built for Linux (the settings file) and for Windows (the registry),
// so that the two loads can be compared.
//   settings_interop write | dump
#include <cstdio>
#include <string>
#include <string_view>

#include "core/BarStartup.h"
#include "core/ClockSettings.h"
#include "core/DebugLog.h"
#include "platform/SystemServices.h"
#include "ports/StoreSession.h"

namespace {

using namespace dudi;

// A bar that only keeps what the load gives it.
class RecordingBar final : public BarWindowPort {
public:
    int x = 100;
    int y = 50;
    bool barMode = false;
    std::string title;

    int left() const override { return x; }
    int top() const override { return y; }
    void placeAt(int left, int top) override { x = left, y = top; }
    bool inBarMode() const override { return barMode; }
    void akttimeClick() override { barMode = !barMode; }
    void arrange_bar() override {}
    void clearOnTopFlag() override {}
    void makeTopmost() override {}
    std::string caption() const override { return title; }
    void setCaption(const std::string& caption) override { title = caption; }
    void clearAlertStates() override {}
};

class Facts final : public SystemFacts {
public:
    int zoneBiasMinutes() const override { return 0; }
    OsVersion osVersion() const override { return {}; }
    CivilDate today() const override { return {2026, 12, 12}; }
};

TClockSettings unusualSettings() {
    TClockSettings s;
    s.dstoffset = "01:30:00";
    s.negoff = true;
    s.display_clks = 0x1A5F;
    s.popuplevel = 3;
    s.popups_what = 0x0101;
    s.green = 0x00102030;
    s.yellow = 0x00405060;
    s.red = 0x00708090;
    s.bg = 0xFF000005;
    s.black = 0x00A0B0C0;
    s.popup_delay = 9;
    s.TNA_icon = true;
    s.debg_mode = false;
    s.Popup_alpha_en = true;
    s.popup_alpha_val = 128;
    s.clock_alpha_en = true;
    s.clock_alpha_val = 200;
    s.play_sound = true;
    return s;
}

int write(Logger& log) {
    RecordingBar bar;
    bar.x = 321;
    bar.y = 123;
    bar.barMode = true;
    const std::shared_ptr<StoreSession> store = settingsStoreOpener()(log, "interop.write");
    writeSettings(*store, bar, unusualSettings());
    store->commit();
    return 0;
}

int dump(DebugLog& log) {
    RecordingBar bar;
    TClockSettings s;
    BarStartup startup(bar, s, log);
    startup.formCreate(settingsStoreOpener(), Facts(), LocaleFacts{});
    const auto line = [](const char* name, const std::string& value) {
        std::printf("%s=%s\n", name, value.c_str());
    };
    const auto number = [&](const char* name, long long value) {
        line(name, std::to_string(value));
    };
    line("dstoffset", s.dstoffset);
    number("negoff", s.negoff);
    number("display_clks", s.display_clks);
    number("popuplevel", s.popuplevel);
    number("popups_what", s.popups_what);
    number("green", s.green);
    number("yellow", s.yellow);
    number("red", s.red);
    number("bg", s.bg);
    number("black", s.black);
    number("popup_delay", s.popup_delay);
    number("TNA_icon", s.TNA_icon);
    number("debg_mode", s.debg_mode);
    number("Popup_alpha_en", s.Popup_alpha_en);
    number("popup_alpha_val", s.popup_alpha_val);
    number("clock_alpha_en", s.clock_alpha_en);
    number("clock_alpha_val", s.clock_alpha_val);
    number("play_sound", s.play_sound);
    number("left", bar.x);
    number("top", bar.y);
    number("bar_mode", bar.barMode);
    // A value that did not read leaves an error in the log; it must show in the comparison.
    for (const std::string& logged : log.lines())
        if (logged.find("ERROR") != std::string::npos)
            line("log", logged);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    DebugLog log([] { return std::string("-"); }, [] { return true; });
    try {
        if (mode == "write")
            return write(log);
        if (mode == "dump")
            return dump(log);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s write|dump\n", argv[0]);
    return 2;
}
