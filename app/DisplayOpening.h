#pragma once
// The clock bar's first moment: the opening of the display.

namespace dudi {

/// Held while the application opens its display. When Qt cannot open one, the program ends
/// with one line on standard error and status 1 instead of Qt's abort; Qt's messages of that
/// moment are held back meanwhile and passed on once the display is open.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};

} // namespace dudi
