#pragma once
// The pop-up the tick alerts raise.

#include <string>

namespace dudi {

/// How an alert is shown: for `steps` half-second steps, with or without the sound, at an
/// opacity of alpha / 255.
struct AlertLook {
    int steps = 0;
    bool sound = false;
    int alpha = 255;

    bool operator==(const AlertLook&) const = default;
};

/// Where showpopup shows its pop-up: the pop-up window in the program, a recorder in tests.
class PopupShower {
public:
    virtual ~PopupShower() = default;
    /// An alert of the tick cycle; the transparency is the bar's settings'.
    virtual void popup_show(int left, int top, const std::string& text, int index, int steps,
                            bool withSound) = 0;
    /// An alert in a look of its own, in the pop-up's usual place.
    virtual void popup_preview(const std::string& text, int index, const AlertLook& look) = 0;
};

} // namespace dudi
