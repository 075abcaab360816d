#pragma once
// A pop-up that records what the tick alerts asked it to show. Plain C++.

#include <string>
#include <vector>

#include "ports/PopupShower.h"

namespace dudi::fakes {

class RecordingPopup final : public PopupShower {
public:
    struct Call {
        int left, top;
        std::string text;
        int index, steps;
        bool withSound;
    };
    void popup_show(int left, int top, const std::string& text, int index, int steps,
                    bool withSound) override {
        calls.push_back({left, top, text, index, steps, withSound});
    }
    std::vector<Call> calls;
};

} // namespace dudi::fakes
