/*
 * Builds and runs the options dialog, with group boxes for offset, display, popups, colours and
 * updates, plus the window's own buttons. Each non-spontaneous show reloads every control from the
 * settings through controlsFromSettings and fillControls. Apply gathers the controls with
 * readControls, writes them with applyControls, rearranges the bar and sets autostart. The colour
 * panels keep their values in m_panelColours, which readControls copies, rather than in their
 * palettes. The Test button builds a settings copy the same way, and refreshPopupTest enables it
 * only while the chosen level and kinds call for an alert.
 */
#include "ui/optunit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include "core/Alerts.h"
#include "core/TimeBase.h"
#include "platform/VersionFetch.h"
#include "ports/Autostart.h"
#include "ports/PageOpener.h"
#include "ui/ActivatableLabel.h"
#include "ui/ColourMapping.h"
#include "ui/DialogControls.h"
#include "ui/OptionsControlTable.h"
#include "ui/TrayAbsenceNote.h"

namespace dudi {
namespace {

using namespace options;

// Each colour panel is 49 x 25 px; only its x comes from kColourPanelSpecs, and all panels sit at
// y 16.
constexpr int kPanelWidth = 49;
constexpr int kPanelHeight = 25;
// The right edge of what a group box's controls may cover.
constexpr int kGroupInnerRight = 321;
// The reason from the thrown AppError is appended to this prefix.
constexpr const char* kCannotStartWithDesktop =
    "Dudiraridav cannot be set to start with the desktop: ";
constexpr const char* kCannotStopStartingWithDesktop =
    "Dudiraridav cannot be kept from starting with the desktop: ";
constexpr const char* kManualCredit = "the Dudiraridav team";

// The control tables and texts here are plain char strings, read as Latin-1.
QString fromLatin(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// Cancelling the dialog gives an invalid colour, which maps to nullopt so the caller keeps the
// panel's colour. The current value is resolved against the application palette, so a system
// colour opens the dialog at its desktop shade.
ColourChooser desktopColourChooser() {
    return [](ColourValue current, QWidget* parent) -> std::optional<ColourValue> {
        const QColor chosen =
            QColorDialog::getColor(toQColor(current, QApplication::palette()), parent);
        if (!chosen.isValid())
            return std::nullopt;
        return rgbValue(static_cast<std::uint8_t>(chosen.red()),
                        static_cast<std::uint8_t>(chosen.green()),
                        static_cast<std::uint8_t>(chosen.blue()));
    };
}

// A fixed-size dialog window; the size hint keeps it from being resized on Windows.
TForm2::TForm2(OptionsServices services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Options:"));
    setFont(dialogFont());
    setFixedSize(344, 457);
    move(kDesignedOptionsPosition);

    // m_groups is filled before the build steps run, because each of them looks its group up by
    // index.
    m_groups[OffsetGroup] =
        makeGroupBox(this, "GroupBox2", QStringLiteral("Offset-Settings:"), {8, 0, 329, 49});
    m_groups[DisplayGroup] =
        makeGroupBox(this, "GroupBox1", QStringLiteral("Display Options:"), {8, 49, 329, 100});
    m_groups[PopupGroup] =
        makeGroupBox(this, "GroupBox3", QStringLiteral("Popup Settings:"), {8, 151, 329, 124});
    m_groups[ColourGroup] =
        makeGroupBox(this, "GroupBox4", QStringLiteral("Color Settings:"), {8, 277, 329, 70});
    m_groups[UpdateGroup] =
        makeGroupBox(this, "GroupBox5", QStringLiteral("Updates:"), {8, 347, 329, 41});
    // connectHandlers comes last because it connects, and calls refreshPopupTest on, widgets that
    // only exist after the build steps.
    buildOffsetGroup();
    buildDisplayGroup();
    buildPopupGroup();
    buildColourGroup();
    buildUpdateGroup();
    buildWindowControls();
    connectHandlers();
}

void TForm2::buildOffsetGroup() {
    QGroupBox* group = m_groups[OffsetGroup];
    QLabel* caption = makeLabel(group, "Label1", QStringLiteral("Correction-Offset:"), {8, 20}, 96);
    describe(caption, QStringLiteral("Change your local offset"));
    dst_off = new QLineEdit(QStringLiteral("00:00:00"), group);
    dst_off->setObjectName(QStringLiteral("dst_off"));
    // Eight characters is exactly the length of the "00:00:00" form the edit starts with.
    dst_off->setMaxLength(8);
    dst_off->setGeometry(104, 16, 65, 21);
    describe(dst_off,
             QStringLiteral("You can correct discrepancies in your local time with this box"));
    // The buddy lets the label's mnemonic and screen readers lead to the edit.
    caption->setBuddy(dst_off);
    negoffs = makeCheckBox(group, "negoffs", QStringLiteral("Negative Offset"),
                           QStringLiteral("Check this for negative offset"), {208, 18});
}

void TForm2::buildDisplayGroup() {
    // Each spec names its own group, so a display box may sit in a group other than Display. A
    // null hint gives an empty tooltip.
    for (std::size_t i = 0; i < kDisplayBoxes; ++i) {
        const BoxSpec& s = kDisplayBoxSpecs[i];
        m_displayBoxes[i] = makeCheckBox(m_groups[s.group], s.name, fromLatin(s.caption),
                                         s.hint ? fromLatin(s.hint) : QString(), {s.x, s.y});
    }
    use_tna_icon =
        makeCheckBox(m_groups[DisplayGroup], "use_tna_icon", QStringLiteral("Use TNA icon"),
                     QStringLiteral("Display icon in the Systray, hide from taskbar"), {208, 64});
    // Owned by the box.
    if (m_services.tray)
        new TrayAbsenceNote(*use_tna_icon, *m_services.tray);
    chk_autostart =
        makeCheckBox(m_groups[DisplayGroup], "chk_autostart", QStringLiteral("Start with desktop"),
                     QStringLiteral("Start Dudiraridav when you log in"), {208, 80});
}

void TForm2::buildPopupGroup() {
    QGroupBox* group = m_groups[PopupGroup];
    // The track bar's bounds come from kPopupLevelRange, so fillControls can only set levels
    // inside it.
    popup_lvl = makeTrackBar(group, "popup_lvl", kPopupLevelRange.min, kPopupLevelRange.max, 1,
                             {11, 14, 126, 29});
    popup_status = makeLabel(group, "popup_status", QString(), {15, 42}, 121);
    popup_status->setAccessibleDescription(QStringLiteral("Popup level"));
    // The status label doubles as the slider's visible value, named for assistive tools.
    nameTrackBar(popup_lvl, QStringLiteral("Popup level"), popup_status);
    popup_delay = makeTrackBar(group, "popup_delay", kPopupDelayRange.min, kPopupDelayRange.max, 1,
                               {136, 14, 126, 29});
    describe(popup_delay, QStringLiteral("Display Time of the popup, default: 3000ms"));
    p_delay_lbl = makeLabel(group, "p_delay_lbl", QString(), {144, 42}, kGroupInnerRight - 144);
    p_delay_lbl->setAccessibleDescription(QStringLiteral("Popup delay"));
    nameTrackBar(popup_delay, QStringLiteral("Popup delay"), p_delay_lbl);
    // The caption is wrapped onto two lines to fit beside the track bars.
    chk_sound =
        makeCheckBox(group, "chk_sound", QStringLiteral("Play\nSound"), QString(), {264, 8});
    chk_sound->setAccessibleName(QStringLiteral("Play Sound"));
    chk_sound->setAccessibleDescription(QStringLiteral("Play Sound"));
    // The geometry is set again after makeCheckBox, so the two-line caption gets 57 x 33 px.
    chk_sound->setGeometry(264, 8, 57, 33);
    makeLabel(group, "Label2", QStringLiteral("Popups are enabled for:"), {16, 58});
    // How the alerts show, in the order of the stored values (0 leaves it to the desktop: the
    // own pop-up where the program places windows, a notification where the compositor does).
    QLabel* shownAs = makeLabel(group, "Label_display", QStringLiteral("Show as:"), {150, 58});
    popup_display = new QComboBox(group);
    popup_display->setObjectName(QStringLiteral("popup_display"));
    // Short texts, so that the test button fits beside the choice; each item's tip says it whole.
    const std::array<std::pair<QString, QString>, 4> displays{{
        {QStringLiteral("Auto"), QStringLiteral("As the desktop suits")},
        {QStringLiteral("Pop-up"), QStringLiteral("Own pop-up")},
        {QStringLiteral("Desktop"), QStringLiteral("Desktop notification")},
        {QStringLiteral("Both"), QStringLiteral("Own pop-up and desktop notification")},
    }};
    // Each item's index is the stored value that fillControls and readControls exchange through
    // setCurrentIndex and currentIndex.
    for (const auto& [shown, meaning] : displays) {
        popup_display->addItem(shown);
        // count() - 1 is the index of the item just added.
        popup_display->setItemData(popup_display->count() - 1, meaning, Qt::ToolTipRole);
    }
    popup_display->setGeometry(196, 54, 70, 18);
    popup_display->setAccessibleDescription(
        QStringLiteral("How an alert is shown: the program's own pop-up, a desktop "
                       "notification, or both"));
    shownAs->setBuddy(popup_display);
    popup_display->setAccessibleName(QStringLiteral("Show alerts as"));
    popup_display->view()->setAccessibleName(QStringLiteral("Ways to show alerts"));
    // The width runs to the group's inner right edge: 321 - 270 = 51 px.
    popup_test = makeButton(group, "popup_test", QStringLiteral("Test"),
                            {270, 55, kGroupInnerRight - 270, 17});
    describe(popup_test, QStringLiteral("Show the next tick's popup as these settings would, "
                                        "before they are applied"));
    for (std::size_t k = 0; k < kPopupKinds; ++k) {
        const BoxSpec& s = kPopupBoxSpecs[k];
        m_popupBoxes[k] = makeCheckBox(group, s.name, fromLatin(s.caption), QString(), {s.x, s.y});
    }
    chk_popup_trans = makeCheckBox(group, "chk_popup_trans", QStringLiteral("Transparent popups"),
                                   QString(), {16, 94});
    popup_alpha_val = makeTrackBar(group, "popup_alpha_val", kPopupAlphaRange.min,
                                   kPopupAlphaRange.max, 16, {136, 90, 150, 25});
    describe(popup_alpha_val, QStringLiteral("Alpha Value"));
    // Only a starting value; fillControls sets the stored alpha on every show.
    popup_alpha_val->setValue(192);
    lbl_alpha = makeLabel(group, "lbl_alpha", QString(), {288, 94}, kGroupInnerRight - 288);
    lbl_alpha->setAccessibleDescription(QStringLiteral("Alpha Value"));
    nameTrackBar(popup_alpha_val, QStringLiteral("Popup transparency"), lbl_alpha);
}

void TForm2::buildColourGroup() {
    QGroupBox* group = m_groups[ColourGroup];
    for (std::size_t i = 0; i < kColourPanels; ++i) {
        const PanelSpec& s = kColourPanelSpecs[i];
        m_colourPanels[i] = makeColourPanel(group, s.name, fromLatin(s.caption),
                                            {s.x, 16, kPanelWidth, kPanelHeight});
        // i is captured by value, so each panel opens the chooser for its own colour.
        connect(m_colourPanels[i], &ActivatableLabel::activated, this,
                [this, i] { colourPanelClick(static_cast<ColourPanel>(i)); });
    }
    color_set_def =
        makeButton(group, "color_set_def", QStringLiteral("Defaults"), {252, 17, 68, 23});
}

void TForm2::buildUpdateGroup() {
    QGroupBox* group = m_groups[UpdateGroup];
    chk_updates = makeButton(group, "chk_updates", QStringLiteral("Check"), {8, 16, 49, 17});
    cur_ver = makeLabel(group, "cur_ver", QString(), {80, 16}, 112);
    cur_ver->setAccessibleDescription(QStringLiteral("Installed version"));
    web_ver = makeLinkLabel(group, "web_ver", QString(), {192, 16}, kGroupInnerRight - 192);
    web_ver->setAccessibleDescription(QStringLiteral("Version on the home page"));
    connect(web_ver, &ActivatableLabel::activated, this, &TForm2::web_verClick);
}

void TForm2::buildWindowControls() {
    dbg_mode = makeCheckBox(this, "dbg_mode", QStringLiteral("Enable Debug Mode"),
                            QStringLiteral("Enables writing of a debug log"), {16, 392});
    Button3 = makeButton(this, "Button3", QStringLiteral("About..."), {12, 416, 72, 25});
    Button1 = makeButton(this, "Button1", QStringLiteral("Apply"), {196, 416, 72, 25});
    Button2 = makeButton(this, "Button2", QStringLiteral("Close"), {268, 416, 72, 25});
    const QString manual = QStringLiteral("dudiraridav Manual by %1").arg(fromLatin(kManualCredit));
    // The label spans the full dialog width and is then placed against the bottom edge, so its
    // centred text sits in the middle beneath the buttons.
    manuallbl = makeLinkLabel(this, "manuallbl", manual, {0, 0}, width());
    manuallbl->setAccessibleDescription(manual);
    manuallbl->move(0, height() - manuallbl->height());
    manuallbl->setAlignment(Qt::AlignCenter);
    setLinkLook(manuallbl, true);
    connect(manuallbl, &ActivatableLabel::activated, this, &TForm2::manuallblClick);
}

void TForm2::connectHandlers() {
    connect(popup_lvl, &QSlider::valueChanged, this, &TForm2::popup_lvlChange);
    connect(popup_delay, &QSlider::valueChanged, this, &TForm2::popup_delayChange);
    connect(popup_alpha_val, &QSlider::valueChanged, this, &TForm2::popup_alpha_valChange);
    connect(popup_test, &QPushButton::clicked, this, &TForm2::popup_testClick);
    connect(popup_lvl, &QSlider::valueChanged, this, &TForm2::refreshPopupTest);
    // Test depends on the level and the popup kinds, so each of them refreshes it.
    for (QCheckBox* kind : m_popupBoxes)
        connect(kind, &QCheckBox::toggled, this, &TForm2::refreshPopupTest);
    // Run once so the button is right before the user changes anything.
    refreshPopupTest();
    connect(color_set_def, &QPushButton::clicked, this, &TForm2::color_set_defClick);
    connect(chk_updates, &QPushButton::clicked, this, &TForm2::chk_updatesClick);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
}

// A show from show(), for example the Options request, reloads the settings and discards edits
// that were never applied.
void TForm2::showEvent(QShowEvent* event) {
    // A spontaneous show is the desktop restoring the window: the edits stay.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm2::FormShow() {
    // The home-page link stays inert until a new check in this showing arms it.
    update_link_armed = false;
    setLinkLook(web_ver, false);
    web_ver->setText(QStringLiteral("not checked"));
    cur_ver->setText(QStringLiteral("Installed: %1").arg(fromLatin(installed_version)));
    // Each showing starts from the stored settings, not from what the controls held when the
    // dialog was hidden.
    fillControls(controlsFromSettings(m_services.settings));
}

void TForm2::fillControls(const OptionsControls& c) {
    dbg_mode->setChecked(c.debug);
    dst_off->setText(QString::fromStdString(c.offset));
    negoffs->setChecked(c.negativeOffset);
    popup_lvl->setValue(c.level);
    // The label handlers are called directly because setValue emits valueChanged only when the
    // value differs. A stored value equal to the slider's would otherwise leave the label blank or
    // stale.
    popup_lvlChange();
    popup_delay->setValue(c.delay);
    popup_delayChange();
    for (std::size_t i = 0; i < kDisplayBoxes; ++i)
        m_displayBoxes[i]->setChecked(c.display[i]);
    for (std::size_t i = 0; i < kColourPanels; ++i)
        setPanelColour(static_cast<ColourPanel>(i), c.colours[i]);
    refresh_color_captions();
    for (std::size_t k = 0; k < kPopupKinds; ++k)
        m_popupBoxes[k]->setChecked(c.popupKinds[k]);
    use_tna_icon->setChecked(c.trayIcon);
    chk_popup_trans->setChecked(c.translucentPopups);
    popup_alpha_val->setValue(c.alpha);
    popup_alpha_valChange();
    chk_sound->setChecked(c.sound);
    popup_display->setCurrentIndex(c.alertDisplay);
    // Autostart is read from the session, not from the settings, so the box shows what is really
    // set.
    chk_autostart->setChecked(m_services.autostart.isEnabled());
}

OptionsControls TForm2::readControls() const {
    OptionsControls c;
    c.debug = dbg_mode->isChecked();
    c.offset = dst_off->text().toStdString();
    c.negativeOffset = negoffs->isChecked();
    c.level = popup_lvl->value();
    c.delay = popup_delay->value();
    for (std::size_t i = 0; i < kDisplayBoxes; ++i)
        c.display[i] = m_displayBoxes[i]->isChecked();
    // Colours come from m_panelColours, which setPanelColour keeps in step with the panels.
    c.colours = m_panelColours;
    for (std::size_t k = 0; k < kPopupKinds; ++k)
        c.popupKinds[k] = m_popupBoxes[k]->isChecked();
    c.trayIcon = use_tna_icon->isChecked();
    c.translucentPopups = chk_popup_trans->isChecked();
    c.alpha = popup_alpha_val->value();
    c.sound = chk_sound->isChecked();
    c.alertDisplay = popup_display->currentIndex();
    return c;
}

// timeOfDaySeconds is used only as a check: guarded logs and reports false when it throws.
void TForm2::Button1Click() {
    const std::string typed = dst_off->text().toStdString();
    const bool reads = guarded(
        m_services.log, "form2.applybutn", [&] { timeOfDaySeconds(typed); },
        "ERROR: dstoffset invalid ");
    if (!reads) {
        // The edit is reset before readControls below, so an unreadable offset is applied as
        // 00:00:00 rather than stored as typed.
        m_services.showError(offsetRejectedText(typed));
        dst_off->setText(QStringLiteral("00:00:00"));
    }
    // The settings are written first, then the bar is rearranged from them, and then autostart is
    // applied.
    applyControls(readControls(), m_services.settings);
    m_services.arrangeBar();
    applyAutostart();
}

void TForm2::popup_testClick() {
    // The test works on a copy, so the stored settings stay unchanged until Apply.
    TClockSettings look = m_services.settings;
    applyControls(readControls(), look);
    // A missing testAlert service makes Test do nothing; refreshPopupTest also keeps the button
    // disabled.
    if (m_services.testAlert)
        m_services.testAlert(look);
}

// There is nothing to try while the dialog's values raise no pop-up at all.
void TForm2::refreshPopupTest() {
    // A default settings value with only the level and popup kinds set, since alertCallWanted is
    // asked about nothing else here.
    TClockSettings look;
    look.popuplevel = popup_lvl->value();
    look.popups_what = encodePopupsWhat(readControls().popupKinds);
    bool any = false;
    // The || stops asking once one kind wants an alert.
    for (int kind = 0; kind < kAlertKinds; ++kind)
        any = any || alertCallWanted(look, kind);
    popup_test->setEnabled(any && m_services.testAlert);
}

void TForm2::applyAutostart() {
    Autostart& autostart = m_services.autostart;
    const bool wanted = chk_autostart->isChecked();
    try {
        // setEnabled is called only when the wanted state differs from the session's.
        if (wanted != autostart.isEnabled())
            autostart.setEnabled(wanted);
    } catch (const AppError& e) {
        // The failure is logged and shown with a prefix that tells whether starting or stopping
        // failed.
        m_services.log.debuglog("form2.autostart", errorMessage("ERROR: ", e));
        m_services.showError(
            std::string(wanted ? kCannotStartWithDesktop : kCannotStopStartingWithDesktop) +
            e.what());
    }
    // The box tells how the session stands, whatever happened.
    chk_autostart->setChecked(autostart.isEnabled());
}

void TForm2::Button2Click() {
    // Hiding keeps the window for the next show, which refills it from the settings.
    hide();
}

void TForm2::Button3Click() {
    emit aboutRequested();
}

void TForm2::popup_lvlChange() {
    // When popupLevelText gives no text, the label keeps its previous one.
    if (const auto text = popupLevelText(popup_lvl->value()))
        popup_status->setText(QString::fromStdString(*text));
}

void TForm2::popup_delayChange() {
    p_delay_lbl->setText(QString::fromStdString(popupDelayText(popup_delay->value())));
}

void TForm2::popup_alpha_valChange() {
    lbl_alpha->setText(QString::number(popup_alpha_val->value()));
}

void TForm2::colourPanelClick(ColourPanel panel) {
    const auto i = static_cast<std::size_t>(panel);
    // A cancelled chooser keeps the colour; the captions are refreshed either way.
    if (const auto chosen = m_services.chooseColour(m_panelColours[i], this))
        setPanelColour(panel, *chosen);
    refresh_color_captions();
}

void TForm2::color_set_defClick() {
    // Only the panels change; nothing reaches the settings until Apply.
    for (std::size_t i = 0; i < kColourPanels; ++i)
        setPanelColour(static_cast<ColourPanel>(i), defaultPanelColours()[i]);
    refresh_color_captions();
}

void TForm2::setPanelColour(ColourPanel panel, ColourValue colour) {
    const auto i = static_cast<std::size_t>(panel);
    m_panelColours[i] = colour;
    QPalette palette = m_colourPanels[i]->palette();
    // The panel background is the resolved colour, so a system colour follows the desktop palette.
    palette.setColor(QPalette::Window, toQColor(colour, QApplication::palette()));
    m_colourPanels[i]->setPalette(palette);
}

void TForm2::refresh_color_captions() {
    const QPalette desktop = QApplication::palette();
    for (std::size_t i = 0; i < kColourPanels; ++i) {
        // Each caption colour depends on its panel and on the colour chosen for it.
        const ColourValue caption = captionColour(static_cast<ColourPanel>(i), m_panelColours[i]);
        QPalette palette = m_colourPanels[i]->palette();
        // An inverted system colour names no colour of the desktop; the inverse of the colour
        // the panel is drawn in contrasts with it on light and dark desktops alike.
        const QColor drawn = isSystemColour(caption)
                                 ? QColor(~palette.color(QPalette::Window).rgb() & 0xFFFFFF)
                                 : toQColor(caption, desktop);
        palette.setColor(QPalette::WindowText, drawn);
        m_colourPanels[i]->setPalette(palette);
    }
}

void TForm2::manuallblClick() {
    m_services.pages.open(manualAddress(m_services.homePage));
}

void TForm2::chk_updatesClick() {
    chk_updates->setEnabled(false);
    web_ver->setText(QStringLiteral("Checking..."));
    // The button stays disabled until the callback runs, so only one fetch is under way at a time.
    m_services.versions.fetch(versionFileAddress(m_services.homePage), this,
                              [this](const FetchResult& result) { showCheckResult(result); });
}

void TForm2::showCheckResult(const FetchResult& result) {
    // A failed fetch is logged, and its label still comes from updateCheckShown.
    if (result.status == FetchStatus::Failed)
        m_services.log.debuglog("form2.chk_update", result.failure);
    const CheckShown shown = updateCheckShown(result, installed_version);
    web_ver->setText(QString::fromStdString(shown.label));
    // Only an armed result turns the version label into a live link.
    if (shown.armsLink) {
        update_link_armed = true;
        setLinkLook(web_ver, true);
    }
    chk_updates->setEnabled(true);
}

void TForm2::web_verClick() {
    // Clicks on an unarmed label, such as "not checked", do nothing.
    if (update_link_armed)
        m_services.pages.open(m_services.homePage);
}

} // namespace dudi
