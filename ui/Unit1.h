#pragma once
// The clock bar: the program's main window, its one-second cycle, layout, modes and menus.

#include <QWidget>

#include <array>
#include <string_view>

#include "core/BarCycle.h"
#include "core/BarLayout.h"
#include "core/ClockSettings.h"
#include "core/DebugLog.h"
#include "core/LocaleFacts.h"
#include "core/MenuLinks.h"
#include "ui/BarMenus.h"

class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace dudi {

class Clock;
class PageOpener;

/// What the bar needs from the outside world; main.cpp hands in the real ones, tests fakes.
struct BarServices {
    Clock& clock;
    PageOpener& pages;
    LocaleFacts locale;
    MenuLinksFile links;
};

inline constexpr const char* kBarCaption = "Korvan Clock - Dudiraridav ";
inline constexpr QPoint kDesignedBarPosition{208, 117};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(BarServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    /// The settings record; written only by creation and the options dialog's Apply.
    TClockSettings& settings() { return m_settings; }
    const TClockSettings& settings() const { return m_settings; }
    DebugLog& debugLog() { return m_log; }
    void debuglog(std::string_view location, std::string_view message) {
        m_log.debuglog(location, message);
    }

    void Timer1Timer();
    void arrange_bar();
    void akttimeClick();

    bool inBarMode() const { return m_barMode; }
    bool isTopmost() const { return m_topmost; }
    const std::array<int, 4>& alertStates() const { return m_alertStates; }

signals:
    void optionsRequested();
    void toolRequested(dudi::ToolWindow tool);
    /// The bar has closed; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanels();
    void buildButtons();
    void buildMenus();
    QToolButton* flatButton(QWidget* parent, const char* name, const QString& caption,
                            const QString& hint, int x, int width);
    void showMenuAtCursor(QMenu* menu);
    void minimiseClick();
    void applyColours();
    void setCountdownColour(std::size_t kind, ColourValue colour);
    void showReadout(const CycleReadout& readout);
    void scheduleNextCycle();
    int zoneBias();
    void setWindowMode(bool barMode, bool topmost);

    BarServices m_services;
    TClockSettings m_settings;
    DebugLog m_log;

    std::array<QFrame*, kBarPanels> m_panels{};
    QLabel* m_akttime = nullptr;
    QLabel* m_gmttime = nullptr;
    std::array<QLabel*, kTickKinds> m_countdowns{};
    std::array<ColourValue, kTickKinds> m_shownColours{};
    QToolButton* m_optbtn = nullptr;
    QTimer* m_timer = nullptr;
    QMenu* m_toolspopup = nullptr;
    QMenu* m_newspopup = nullptr;
    QMenu* m_allypopup = nullptr;

    std::array<int, 4> m_alertStates{};
    bool m_barMode = false;
    bool m_topmost = false;
    bool m_onTopFlag = false; // bit 13 of display_clks as of the last arrange_bar
    bool m_closing = false;
};

} // namespace dudi
