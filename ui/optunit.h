#pragma once
// The options dialog: every setting of the bar, changed with Apply; the update check.

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/OptionsModel.h"
#include "core/UpdateCheck.h"
#include "ports/UserMessages.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace dudi {

class ActivatableLabel;
class Autostart;
class PageOpener;
class TrayService;
class VersionFetch;

/// Asks the user for a colour, starting from current; nothing when the user cancels.
using ColourChooser =
    std::function<std::optional<ColourValue>(ColourValue current, QWidget* parent)>;

/// The desktop's colour dialog, modal over parent; it yields RGB colours only.
ColourChooser desktopColourChooser();

/// What the dialog works on and with; main.cpp hands in the bar's, tests their own.
struct OptionsServices {
    TClockSettings& settings;
    Logger& log;
    /// The bar re-derives everything it shows from the settings.
    std::function<void()> arrangeBar;
    PageOpener& pages;
    VersionFetch& versions;
    /// Whether the desktop session starts the program; read at every show.
    Autostart& autostart;
    ColourChooser chooseColour;
    ShowError showError;
    /// Where the version file and the manual are found; ends in "/".
    std::string homePage{dudi::homePage()};
    /// Shows the next tick's alert now as the settings given (the dialog's, not yet applied)
    /// would show it; without it the dialog offers no test.
    std::function<void(const TClockSettings& look)> testAlert = nullptr;
    /// The desktop's notification area, asked whether the icon "Use TNA icon" asks for has
    /// somewhere to go; without it the dialog does not tell.
    const TrayService* tray = nullptr;
};

inline constexpr QPoint kDesignedOptionsPosition{205, 103};

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(OptionsServices services, QWidget* parent = nullptr);

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void popup_lvlChange();
    void popup_delayChange();
    void popup_alpha_valChange();
    void popup_testClick();
    void colourPanelClick(ColourPanel panel);
    void color_set_defClick();
    void manuallblClick();
    void chk_updatesClick();
    void web_verClick();

    bool updateLinkArmed() const { return update_link_armed; }

signals:
    /// "About..." was pressed.
    void aboutRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildOffsetGroup();
    void buildDisplayGroup();
    void buildPopupGroup();
    void buildColourGroup();
    void buildUpdateGroup();
    void buildWindowControls();
    void connectHandlers();

    OptionsControls readControls() const;
    void fillControls(const OptionsControls& controls);
    void setPanelColour(ColourPanel panel, ColourValue colour);
    void refresh_color_captions();
    void showCheckResult(const FetchResult& result);
    void applyAutostart();
    void refreshPopupTest();

    OptionsServices m_services;
    bool update_link_armed = false;
    std::array<ColourValue, kColourPanels> m_panelColours{};

    QLineEdit* dst_off = nullptr;
    QCheckBox* negoffs = nullptr;
    std::array<QCheckBox*, kDisplayBoxes> m_displayBoxes{};
    QCheckBox* use_tna_icon = nullptr;
    QCheckBox* chk_autostart = nullptr;
    QSlider* popup_lvl = nullptr;
    QLabel* popup_status = nullptr;
    QSlider* popup_delay = nullptr;
    QLabel* p_delay_lbl = nullptr;
    QCheckBox* chk_sound = nullptr;
    QComboBox* popup_display = nullptr;
    QPushButton* popup_test = nullptr;
    std::array<QCheckBox*, kPopupKinds> m_popupBoxes{};
    QCheckBox* chk_popup_trans = nullptr;
    QSlider* popup_alpha_val = nullptr;
    QLabel* lbl_alpha = nullptr;
    std::array<ActivatableLabel*, kColourPanels> m_colourPanels{};
    QPushButton* color_set_def = nullptr;
    QPushButton* chk_updates = nullptr;
    QLabel* cur_ver = nullptr;
    ActivatableLabel* web_ver = nullptr;
    QCheckBox* dbg_mode = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    ActivatableLabel* manuallbl = nullptr;
    std::array<QGroupBox*, 5> m_groups{};
};

} // namespace dudi
