#pragma once
// The clock bar: the program's main window, its one-second cycle, layout, modes and menus.

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "core/BarCycle.h"
#include "core/BarLayout.h"
#include "core/BarStartup.h"
#include "core/ClockSettings.h"
#include "core/DebugLog.h"
#include "core/LocaleFacts.h"
#include "core/MenuLinks.h"
#include "ui/BarMenus.h"
#include "ui/BarPlacement.h"
#include "ui/BarServices.h"
#include "ui/BarWindow.h"

class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace dudi {

struct BarControls;
class BarTray;
class PopupShower;

inline constexpr const char* kBarCaption = "Korvan Clock - Dudiraridav ";

class TForm1 : public QWidget, private BarWindowPort {
    Q_OBJECT

public:
    /// Creating the bar loads the stored settings and lays the bar out.
    explicit TForm1(BarServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    /// The pop-up that the tick alerts raise; created after the bar, as the first window.
    void setPopup(PopupShower* popup) { m_popup = popup; }
    /// Shows the alert of the nearest tick now, as `look` (the options dialog's values, not
    /// yet applied) would show it.
    void testAlert(const TClockSettings& look);

    /// The settings record; written only by creation and the options dialog's Apply.
    TClockSettings& settings() { return m_settings; }
    const TClockSettings& settings() const { return m_settings; }
    DebugLog& debugLog() { return m_log; }
    void debuglog(std::string_view location, std::string_view message) {
        m_log.debuglog(location, message);
    }

    /// A page that a menu entry asked for could not be opened: logged and told to the user.
    /// The composition root hands the page opener's failures here.
    void pageFailed(const std::string& address, const std::string& why);

    /// The system asks the program to end (a signal, the end of the desktop session): the
    /// bar closes and saves as its close button does, but nothing waits on an answer; a failed
    /// save goes to the log and to standard error, and an open error box is given up.
    void endOnRequest();

    void Timer1Timer();
    void arrange_bar() override;
    void akttimeClick() override;

    bool inBarMode() const override { return m_window.barMode(); }
    bool isTopmost() const { return m_window.topmost(); }
    /// Where the bar stands with its frame, in desktop coordinates.
    QRect outerRect() const { return m_window.outerRect(); }
    const std::array<std::int32_t, 4>& alertStates() const { return m_alertStates; }
    BarTray& tray() { return *m_tray; }

signals:
    void optionsRequested();
    /// The bar is closing and about to save the settings.
    void closing();
    void toolRequested(dudi::ToolWindow tool);
    /// The bar has closed; the program ends with the status (1 when the settings could not
    /// be saved).
    void closed(int status);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the start-up and close sequences need of the bar.
    int left() const override { return position().x(); }
    int top() const override { return position().y(); }
    QPoint position() const;
    void placeAt(int left, int top) override;
    void clearOnTopFlag() override { m_onTopFlag = false; }
    void makeTopmost() override { m_window.setMode(m_window.barMode(), true); }
    std::string caption() const override { return windowTitle().toStdString(); }
    void setCaption(const std::string& caption) override;
    void clearAlertStates() override { m_alertStates.fill(0); }

    void reportIncompleteLoad(StoreSession* loaded);
    void raiseAlerts(const CycleReadout& readout);
    void connectButtons(const BarControls& controls);
    void buildMenus();
    void showBarMenu(QPoint at);
    void applyColours();
    void setCountdownColour(std::size_t kind, ColourValue colour);
    void showReadout(const CycleReadout& readout);
    void scheduleNextCycle() noexcept;
    int zoneBias();

    BarServices m_services;
    BarWindow m_window{*this};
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
    QMenu* m_barmenu = nullptr;
    QToolButton* m_minimise = nullptr;
    QToolButton* m_close = nullptr;

    std::unique_ptr<BarTray> m_tray;
    BarStartup m_startup;
    PopupShower* m_popup = nullptr;
    std::array<std::int32_t, 4> m_alertStates{};
    // The last position handed to the bar; what it keeps where the window system cannot tell.
    QPoint m_placedAt = kDesignedBarPosition;
    bool m_onTopFlag = false; // bit 13 of display_clks as of the last arrange_bar
    bool m_closing = false;
    bool m_endRequested = false;
};

} // namespace dudi
