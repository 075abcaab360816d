#pragma once
// What the clock bar hears of beyond its own window, hooked up by whoever builds it.

namespace dudi {

class PageOpener;
class TForm1;

/// While it lives, errors that escape any event handler go to the bar's debug log, and pages
/// that no browser took go to the bar (its log and a notice).
class BarHooks {
public:
    BarHooks(TForm1& bar, PageOpener& pages);
    BarHooks(const BarHooks&) = delete;
    BarHooks& operator=(const BarHooks&) = delete;
    ~BarHooks();

private:
    PageOpener& m_pages;
};

} // namespace dudi
