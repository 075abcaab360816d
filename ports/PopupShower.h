#pragma once
// The pop-up the tick alerts raise.

#include <string>

namespace dudi {

/// Where showpopup shows its pop-up: the pop-up window in the program, a recorder in tests.
class PopupShower {
public:
    virtual ~PopupShower() = default;
    virtual void popup_show(int left, int top, const std::string& text, int index, int steps,
                            bool withSound) = 0;
};

} // namespace dudi
