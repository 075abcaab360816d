/*
 * Runs the clock bar window. The constructor builds the controls, menus, tray and a single-shot
 * precise timer, loads the settings through the start-up sequence, reports an incomplete load and
 * starts the first cycle. Each cycle reads the local clock, computes a readout with the zone bias
 * and settings, shows its texts and colours, feeds the tick alerts and the tray, and re-arms
 * itself just after the next full second. arrange_bar applies the layout chosen by display_clks,
 * and clicks on the bar switch the window mode through akttimeClick. Closing stops the timer,
 * saves through the start-up sequence and emits closed with the exit status.
 */
#include "ui/Unit1.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "core/Alerts.h"
#include "core/AppError.h"
#include "core/LoadReport.h"
#include "ui/BarButton.h"
#include "ui/BarControls.h"
#include "ui/BarFont.h"
#include "ui/BarPlacement.h"
#include "ui/BarTray.h"
#include "ui/BarWindow.h"
#include "ui/ColourMapping.h"

namespace dudi {
namespace {

// Also the delay of the very first cycle, which is not aligned to a second, and the modulus that
// scheduleNextCycle aligns the later cycles by.
constexpr int kCycleMs = 1000;
// The cycle runs just after each full second, so the rounded seconds never skip or repeat.
constexpr int kAfterSecondMs = 5;

} // namespace

// Members are built in declaration order, so m_settings and m_log already exist when m_startup is
// given references to them and to the bar. m_log's callbacks reach m_services and m_settings
// through this only when a line is written.
TForm1::TForm1(BarServices services, QWidget* parent)
    : QWidget(parent, BarWindow::flagsFor(Qt::Window, false, false)),
      m_services(std::move(services)),
      m_log([this] { return logStamp(m_services.locale, m_services.clock.nowLocal()); },
            [this] { return m_settings.debg_mode; }),
      m_startup(*this, m_settings, m_log) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kBarCaption));
    setFont(barFont());
    setAutoFillBackground(true);
    move(kDesignedBarPosition);
    // The width stays 0 here; arrange_bar's setFixedSize gives the real width from the layout.
    resize(0, kBarClientHeight);

    const BarControls controls = buildBarControls(*this, *this);
    m_panels = controls.panels;
    m_akttime = controls.akttime;
    m_gmttime = controls.gmttime;
    m_countdowns = controls.countdowns;
    m_optbtn = controls.optbtn;
    connectButtons(controls);
    buildMenus();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setTimerType(Qt::PreciseTimer);
    // Single-shot: each cycle arms the next one itself, so every delay can be recomputed to land
    // just after a full second.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);

    m_tray = std::make_unique<BarTray>(m_window, m_services.tray, m_log, m_settings);
    // The tray menu's entries capture this, which is why the destructor empties the menu again.
    m_services.tray.setMenu({
        {"Show bar", [this] { m_tray->Taskbarevent(TrayClick::LeftButtonUp); }},
        {"Options\u2026", [this] { emit optionsRequested(); }},
        {"Quit", [this] { close(); }},
    });
    // The store session opened during start-up is kept, so reportIncompleteLoad can ask that same
    // session what it failed to read. It stays null if formCreate never opens the store.
    std::shared_ptr<StoreSession> loaded;
    m_startup.formCreate(
        [&](Logger& log, std::string_view location) {
            loaded = m_services.openStore(log, location);
            return loaded;
        },
        m_services.facts, m_services.locale);
    reportIncompleteLoad(loaded.get());
    // Problems found in the menu links are only logged; the menus are built without the entries
    // they concern.
    for (const std::string& problem : m_services.links.problems)
        debuglog("form1.create", "menu links, " + problem);
    m_timer->start(kCycleMs);
}

TForm1::~TForm1() {
    // Clears the tray menu before the bar's members go, because its entries call back into this
    // bar.
    m_services.tray.setMenu({});
}

void TForm1::pageFailed(const std::string& address, const std::string& why) {
    debuglog("form1.menulink", "Cannot open " + address + ": " + why);
    m_services.showNotice("The page " + address + " could not be opened: " + why + ".");
}

void TForm1::connectButtons(const BarControls& controls) {
    // Pointers to members rather than the menus themselves: buildMenus runs after connectButtons
    // and only then fills the menus in, so each click handler reads the member at click time
    // instead of the null it held when connected.
    const std::pair<QToolButton*, QMenu * TForm1::*> menuButtons[] = {
        {controls.tools, &TForm1::m_toolspopup},
        {controls.news, &TForm1::m_newspopup},
        {controls.allys, &TForm1::m_allypopup}};
    for (const auto& [button, menu] : menuButtons)
        connect(button, &QToolButton::clicked, this, [this, from = button, shown = menu] {
            (this->*shown)->popup(static_cast<BarButton*>(from)->menuPosition());
        });
    m_minimise = controls.minimise;
    m_close = controls.close;
    // Minimising goes through the tray, which decides whether the bar hides to the tray icon or to
    // the taskbar.
    connect(controls.minimise, &QToolButton::clicked, this, [this] { m_tray->minimise(); });
    connect(controls.close, &QToolButton::clicked, this, &QWidget::close);
    connect(controls.optbtn, &QToolButton::clicked, this, &TForm1::optionsRequested);
}

void TForm1::buildMenus() {
    const BarMenuActions actions{
        [this](const std::string& address) { m_services.pages.open(address); },
        [this](ToolWindow tool) { emit toolRequested(tool); },
    };
    m_toolspopup = buildToolsMenu(this, m_services.links, actions);
    m_newspopup = buildNewsMenu(this, m_services.links, actions);
    m_allypopup = buildAlliancesMenu(this, m_services.links, actions);
    // The menu's minimise and close entries click the bar's own buttons, so they take exactly the
    // path of a mouse click.
    m_barmenu = buildBarMenu(this, {[this] { akttimeClick(); }, [this] { return !m_onTopFlag; },
                                    [this] { return m_window.barMode(); },
                                    [this] { emit optionsRequested(); }, m_toolspopup, m_newspopup,
                                    m_allypopup, [this] { m_minimise->click(); },
                                    [this] { m_close->click(); }});
}

void TForm1::showBarMenu(QPoint at) {
    m_barmenu->popup(at);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // The Menu key and Shift+F10 open the bar's menu at the control that has the focus.
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (event->key() == Qt::Key_Menu || shiftF10) {
        // With no focused child the bar itself is the anchor. The menu opens one pixel below that
        // widget's bottom-left corner.
        const QWidget* at = focusWidget() ? focusWidget() : this;
        showBarMenu(at->mapToGlobal(at->rect().bottomLeft() + QPoint(0, 1)));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key is handled as a key: on X11 it also comes as a context menu event.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        return;
    }
    showBarMenu(event->globalPos());
}

// Builds a load report from the parts the store session could not read and from the error that
// stopped the start-up load, and returns at once when the report is complete. Otherwise it asks
// the session to keep a copy and logs the report's lines. It shows a notice unless the copy
// already existed and was not made now, which counts as the user having been told before. A failed
// copy is recorded in copyError and still reported.
void TForm1::reportIncompleteLoad(StoreSession* loaded) {
    LoadReport report;
    if (loaded)
        report.unreadParts = loaded->unreadParts();
    report.stoppedBy = m_startup.loadError();
    if (!report.incomplete())
        return;
    // Whatever the load left behind stays in a copy that no later save or start overwrites.
    bool toldBefore = false;
    if (loaded) {
        try {
            const KeptCopy kept = loaded->keepCopy();
            if (!kept.path.empty())
                report.copyPath = kept.path;
            // Example: kept.path set and kept.made false means an earlier start already kept a
            // copy and told the user, so the notice is skipped. A fresh copy, or no path at all,
            // still shows it.
            toldBefore = !kept.path.empty() && !kept.made;
        } catch (const StoreError& e) {
            report.copyError = e.what();
        }
    }
    for (const std::string& line : loadLogLines(report))
        debuglog("form1.create", line);
    if (!toldBefore)
        m_services.showNotice(loadNoticeText(report));
}

void TForm1::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

QPoint TForm1::position() const {
    // A position the window system could not report would overwrite the stored one with its
    // own placement (or with 0,0), and the player's place would be lost on every desktop.
    return m_services.placesWindows ? m_window.outerPosition() : m_placedAt;
}

void TForm1::placeAt(int left, int top) {
    // The requested point is remembered unchanged, even when the placement moves the bar
    // elsewhere, so position() keeps returning it where the window system cannot report the real
    // place.
    m_placedAt = QPoint(left, top);
    // A stored position on a monitor that is gone would leave the bar where nobody sees it.
    // Before the first layout the bar has no width yet; the narrowest bar stands in for it.
    const QSize bar(std::max(width(), layoutBar(0).clientWidth), kBarClientHeight);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    // With no primary screen an empty rectangle is passed as the primary's geometry.
    const QScreen* primary = QGuiApplication::primaryScreen();
    m_window.placeOuter(placementOnScreens(QPoint(left, top), bar, screens,
                                           primary ? primary->geometry() : QRect()));
}

int TForm1::zoneBias() {
    // bias starts at 0 and keeps that value when the clock call does not complete inside guarded,
    // so the cycle still runs without a zone offset.
    int bias = 0;
    guarded(m_log, "form1.timezonedelta", [&] { bias = m_services.clock.zoneBiasMinutes(); });
    return bias;
}

void TForm1::Timer1Timer() {
    // The next cycle is armed whatever a step of this one throws: one bad second must not
    // stop the clock.
    const auto rearm = qScopeGuard([this] { scheduleNextCycle(); });
    const LocalMs now = m_services.clock.nowLocal();
    // The readout is computed from the live settings on every cycle, so an Apply in the options
    // dialog shows from the next second on.
    const CycleReadout readout = computeCycle(now, zoneBias(), m_settings);
    if (readout.offsetError)
        debuglog("form1.timer1timer E01", *readout.offsetError);
    showReadout(readout);
    raiseAlerts(readout);
    // The tray gets the four countdown texts in the order building, planet, starbase, E-matter,
    // plus the nearest alarm.
    if (m_settings.TNA_icon) {
        const auto text = [&](TickKind kind) {
            return readout.texts[static_cast<std::size_t>(kind)];
        };
        m_tray->update({text(TickKind::Building), text(TickKind::Planet), text(TickKind::Starbase),
                        text(TickKind::EMatter)},
                       readout.nearestAlarm);
    }
}

// Does nothing until setPopup has been called. Each tick kind whose schedule has a non-negative
// alertIndex maps to one of the four alert slots; a negative index means that kind raises no
// alert. TickAlerts is built anew on every cycle, so only the state stored back into m_alertStates
// carries from one second to the next.
void TForm1::raiseAlerts(const CycleReadout& readout) {
    if (!m_popup)
        return;
    TickAlerts alerts(m_settings, *m_popup, m_log);
    for (std::size_t i = 0; i < kTickKinds; ++i) {
        const int kind = tickSchedules()[i].alertIndex;
        if (kind < 0)
            continue;
        auto& state = m_alertStates[static_cast<std::size_t>(kind)];
        state = alerts.cycleKind(kind, state, readout.secondsLeft[i], m_services.locale);
    }
}

// The readout uses the applied settings, not look; look only decides how the test alert is drawn.
// Seconds-left values are moved from tick-kind order into alert-slot order, and slots that no kind
// maps to stay 0.
void TForm1::testAlert(const TClockSettings& look) {
    if (!m_popup)
        return;
    const CycleReadout readout = computeCycle(m_services.clock.nowLocal(), zoneBias(), m_settings);
    std::array<int, kAlertKinds> secondsLeft{};
    for (std::size_t i = 0; i < kTickKinds; ++i)
        if (const int kind = tickSchedules()[i].alertIndex; kind >= 0)
            secondsLeft[static_cast<std::size_t>(kind)] = readout.secondsLeft[i];
    showTestAlert(look, *m_popup, m_services.locale, secondsLeft);
}

void TForm1::showReadout(const CycleReadout& readout) {
    m_akttime->setText(QString::fromLatin1(readout.localText));
    m_gmttime->setText(QString::fromLatin1(readout.utcText));
    for (std::size_t k = 0; k < kTickKinds; ++k) {
        // Readout texts are taken as Latin-1.
        m_countdowns[k]->setText(QString::fromLatin1(readout.texts[k]));
        setCountdownColour(k, readout.colours[k]);
    }
}

// noexcept, because it runs from the scope guard's destructor, where an escaping exception would
// end the program. now % kCycleMs is negative for times before the epoch, so adding kCycleMs and
// taking the modulus again keeps intoSecond in 0 to 999. Example: at 12:00:03.250 intoSecond is
// 250, and the timer fires after 1000 - 250 + 5 = 755 ms, at 12:00:04.005.
void TForm1::scheduleNextCycle() noexcept {
    int intoSecond = 0;
    try {
        intoSecond =
            static_cast<int>(((m_services.clock.nowLocal() % kCycleMs) + kCycleMs) % kCycleMs);
    } catch (...) {
        // A clock that cannot be read now: a plain second from now.
    }
    m_timer->start(kCycleMs - intoSecond + kAfterSecondMs);
}

void TForm1::setCountdownColour(std::size_t kind, ColourValue colour) {
    if (m_shownColours[kind] == colour)
        return; // a palette change each second would cost a style pass for nothing
    // m_shownColours mirrors what each countdown currently shows; applyColours resets it to the
    // normal text colour after a repaint of the palette.
    m_shownColours[kind] = colour;
    QPalette palette = m_countdowns[kind]->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour, QApplication::palette()));
    m_countdowns[kind]->setPalette(palette);
}

// Panels without a position in the layout are hidden, and the others move to their x on the top
// edge. The colours are reapplied after the resize, and the tray icon is repainted. Opacity maps
// the low byte of clock_alpha_val onto 0 to 1, so 128 gives about 0.50; with clock_alpha_en off
// the bar is fully opaque.
void TForm1::arrange_bar() {
    const BarLayout layout = layoutBar(m_settings.display_clks);
    for (std::size_t i = 0; i < kBarPanels; ++i) {
        const auto& x = layout.panelX[i];
        m_panels[i]->setVisible(x.has_value());
        if (x)
            m_panels[i]->move(*x, 0);
    }
    m_optbtn->move(layout.optbtnX, 0);
    m_onTopFlag = layout.onTop;
    setFixedSize(layout.clientWidth, kBarClientHeight);
    applyColours();
    m_tray->TNA_repaint();
    const bool translucent = m_settings.clock_alpha_en;
    setWindowOpacity(translucent ? (m_settings.clock_alpha_val & 0xFF) / 255.0 : 1.0);
}

// Starts from the desktop palette, paints the background roles with the bg setting and the text
// roles with the black setting, and keeps every other role as the desktop has it.
void TForm1::applyColours() {
    const QPalette desktop = QApplication::palette();
    const QColor background = toQColor(m_settings.bg, desktop);
    const QColor text = toQColor(m_settings.black, desktop);
    QPalette palette = desktop;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, background);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    setPalette(palette);
    // The countdowns carry their own text colour; start them at the normal one again.
    for (std::size_t k = 0; k < kTickKinds; ++k) {
        QPalette own = m_countdowns[k]->palette();
        own.setColor(QPalette::WindowText, text);
        m_countdowns[k]->setPalette(own);
        m_shownColours[k] = m_settings.black;
    }
}

// With the on-top flag set, the mode stays as it is and only topmost is asserted. Otherwise the
// mode flips, and topmost is on exactly when the bar mode is being entered. The icon is hidden
// again after the switch and repainted, and the bar is laid out anew for the new mode.
void TForm1::akttimeClick() {
    guarded(m_log, "form1.akttimeclick", [&] {
        // Changing the border re-creates the window, which the tray would lose track of.
        m_tray->hideTNAicon();
        const bool barMode = m_window.barMode();
        if (m_onTopFlag)
            m_window.setMode(barMode, true);
        else
            m_window.setMode(!barMode, !barMode);
        m_tray->hideTNAicon();
        m_tray->TNA_repaint();
        arrange_bar();
    });
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the bar; a press dragged out of it and released outside does
    // not switch the mode.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        akttimeClick();
    else
        QWidget::mouseReleaseEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Every panel and label of the bar is a click target for the mode switch.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            akttimeClick();
            // Returning true consumes the release, so the child widget never handles it as its own
            // click.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows from the window system, such as a restore, and shows during a window re-creation skip
    // the start-up show step.
    if (m_window.recreating() || event->spontaneous())
        return;
    m_startup.formShow(m_services.openStore);
    m_window.shown();
}

void TForm1::endOnRequest() {
    // Set before closing, so closeEvent prints a failed save on standard error instead of opening
    // an error box that nobody would answer.
    m_endRequested = true;
    if (m_closing) {
        // The close is under way, perhaps held by its error box: the end goes on without it.
        emit closed(m_startup.saveError() ? 1 : 0);
        return;
    }
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    // A second close event, for example one from endOnRequest while the error box is open, must
    // not run the save again.
    if (m_closing)
        return;
    m_closing = true;
    // The timer stops first, so no cycle runs against settings that are being saved.
    m_timer->stop();
    emit closing();
    const SaveOutcome saved = m_startup.formClose(m_services.openStore);
    if (saved == SaveOutcome::Failed) {
        const std::string reason = m_startup.saveError().value_or("");
        if (m_endRequested)
            m_services.printError(std::string(kRegistryWriteErrorText) + " " + reason);
        else
            m_services.showError(std::string(kRegistryWriteErrorText) + "\n" + reason);
    }
    m_tray->hideTNAicon();
    // Exit status 1 when the save failed, 0 otherwise; the error box, if one was shown, has been
    // closed by now.
    emit closed(saved == SaveOutcome::Failed ? 1 : 0);
}

} // namespace dudi
