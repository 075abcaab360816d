#include "ui/Unit1.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "core/Alerts.h"
#include "core/AppError.h"
#include "platform/Clock.h"
#include "platform/PageOpener.h"
#include "platform/Pictures.h"
#include "ui/BarFont.h"
#include "ui/BarTray.h"
#include "ui/ColourMapping.h"

namespace dudi {
namespace {

// One panel of the bar: its caption label (bold, may be absent) and its clock label.
struct PanelSpec {
    const char* name;
    const char* hint;
    const char* captionName;
    const char* caption;
    int captionX;
    const char* clockName;
    int clockX;
};

// In placement order; the tick kinds' clock labels follow their schedule order.
constexpr PanelSpec kClockPanels[] = {
    {"pan_time", "Local Time", nullptr, nullptr, 0, "akttime", 0},
    {"pan_gmt", "GMT(UTC) Time", "Label2", "GMT:", 6, "gmttime", 40},
    {"pan_ap", "Time to next AP tick", "Label1", "AP:", 4, "nexttick", 23},
    {"pan_build", "Time to next building tick", "Label3", "B:", 4, "nextbuildingtick", 15},
    {"pan_plan", "time to next planet tick", "Label4", "P:", 4, "nextplanettick", 15},
    {"pan_sb", "time to next Starbase tick", "Label5", "S:", 4, "nextsbtick", 15},
    {"pan_em", "time to next EMatter Regeneration", "Label6", "E:", 4, "nextemtick", 15},
    {"pan_monster", "Time till Monsters Attack", "Label7", "M:", 3, "nextmonstertick", 15},
};

constexpr const char* kZeroClock = "00:00:00";
constexpr int kCycleMs = 1000;
// The cycle runs just after each full second, so the rounded seconds never skip or repeat.
constexpr int kAfterSecondMs = 5;

void describe(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setAccessibleDescription(hint);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x,
                  const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(x, 0);
    return label;
}

// The window type (Qt::Window, or Qt::Tool while the bar has no taskbar button) is kept.
Qt::WindowFlags flagsFor(Qt::WindowFlags type, bool barMode, bool topmost) {
    Qt::WindowFlags flags = type & Qt::WindowType_Mask;
    if (barMode)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (topmost)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

TForm1::TForm1(BarServices services, QWidget* parent)
    : QWidget(parent, flagsFor(Qt::Window, false, false)), m_services(std::move(services)),
      m_log([this] { return logStamp(m_services.locale, m_services.clock.nowLocal()); },
            [this] { return m_settings.debg_mode; }),
      m_startup(*this, m_settings, m_log) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kBarCaption));
    setFont(barFont());
    setAutoFillBackground(true);
    move(kDesignedBarPosition);
    resize(0, kBarClientHeight);

    buildPanels();
    buildButtons();
    buildMenus();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);

    m_tray = std::make_unique<BarTray>(*this, m_services.tray, m_log, m_settings);
    m_startup.formCreate([this] { return openLoadStore("form1.create"); }, m_services.facts,
                         m_services.locale);
    for (const std::string& problem : m_services.links.problems)
        debuglog("form1.create", "menu links, " + problem);
    m_timer->start(kCycleMs);
}

TForm1::~TForm1() = default;

void TForm1::buildPanels() {
    const QFont plain = barFont();
    const QFont bold = barBoldFont();
    std::size_t kind = 0;
    for (std::size_t i = 0; i < std::size(kClockPanels); ++i) {
        const PanelSpec& spec = kClockPanels[i];
        const QString hint = QString::fromLatin1(spec.hint);
        QFrame* panel = makePanel(i, spec.name);
        if (spec.captionName) {
            QLabel* caption = makeLabel(panel, spec.captionName, QString::fromLatin1(spec.caption),
                                        spec.captionX, bold);
            caption->resize(spec.clockX - spec.captionX, kBarClientHeight);
            describe(caption, hint);
            caption->installEventFilter(this);
        }
        QLabel* clock =
            makeLabel(panel, spec.clockName, QString::fromLatin1(kZeroClock), spec.clockX, plain);
        clock->setFixedSize(kClockLabelWidth, kBarClientHeight);
        describe(clock, hint);
        clock->installEventFilter(this);
        if (i == 0)
            m_akttime = clock;
        else if (i == 1)
            m_gmttime = clock;
        else
            m_countdowns[kind++] = clock;
    }
}

QToolButton* TForm1::flatButton(QWidget* parent, const char* name, const QString& caption,
                                const QString& hint, int x, int width) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(x, 0, width, kBarClientHeight);
    describe(button, hint);
    return button;
}

QFrame* TForm1::makePanel(std::size_t index, const char* name) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    panel->resize(kPanelWidths[index], kBarClientHeight);
    panel->installEventFilter(this);
    m_panels[index] = panel;
    return panel;
}

void TForm1::buildButtons() {
    const auto makeButtonPanel = [this](BarPanel which, const char* name) {
        return makePanel(static_cast<std::size_t>(which), name);
    };
    QToolButton* tools = flatButton(makeButtonPanel(BarPanel::Tools, "pan_tools"), "Tool_korvan",
                                    QStringLiteral("T"), QStringLiteral("Tools"), 0, 12);
    QToolButton* news = flatButton(makeButtonPanel(BarPanel::News, "pan_news"), "SpeedButton5",
                                   QStringLiteral("N"), QStringLiteral("News"), 0, 12);
    QToolButton* allys =
        flatButton(makeButtonPanel(BarPanel::Alliances, "pan_allys"), "SpeedButton3",
                   QStringLiteral("A"), QStringLiteral("Alliances"), 0, 12);
    QFrame* control = makeButtonPanel(BarPanel::Control, "pan_control");
    QToolButton* minimise =
        flatButton(control, "SpeedButton1", QStringLiteral("-"), QStringLiteral("Minimize"), 0, 13);
    QToolButton* close =
        flatButton(control, "SpeedButton2", QStringLiteral("X"), QStringLiteral("Close"), 13, 13);
    minimise->setFont(barBoldFont());
    close->setFont(barBoldFont());

    m_optbtn =
        flatButton(this, "optbtn", QString(), QStringLiteral("show options"), 0, kOptButtonWidth);
    m_optbtn->setIcon(programIcon(QStringLiteral(":/icons/options.png")));
    m_optbtn->setIconSize(QSize(12, 12));

    connect(tools, &QToolButton::clicked, this, [this] { showMenuAtCursor(m_toolspopup); });
    connect(news, &QToolButton::clicked, this, [this] { showMenuAtCursor(m_newspopup); });
    connect(allys, &QToolButton::clicked, this, [this] { showMenuAtCursor(m_allypopup); });
    connect(minimise, &QToolButton::clicked, this, [this] { m_tray->minimise(); });
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_optbtn, &QToolButton::clicked, this, &TForm1::optionsRequested);
}

void TForm1::buildMenus() {
    const BarMenuActions actions{
        [this](const std::string& address) { m_services.pages.open(address); },
        [this](ToolWindow tool) { emit toolRequested(tool); },
    };
    m_toolspopup = buildToolsMenu(this, m_services.links, actions);
    m_newspopup = buildNewsMenu(this, m_services.links, actions);
    m_allypopup = buildAlliancesMenu(this, m_services.links, actions);
}

void TForm1::showMenuAtCursor(QMenu* menu) {
    menu->popup(QCursor::pos());
}

std::unique_ptr<SettingsStore> TForm1::openLoadStore(std::string_view location) {
    return m_services.openStore(m_log, location);
}

void TForm1::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TForm1::placeAt(int left, int top) {
    // A stored position on a monitor that is gone would leave the bar where nobody sees it.
    // Before the first layout the bar has no width yet; the narrowest bar stands in for it.
    const int narrowest = layoutBar(0).clientWidth;
    const QRect wanted(left, top, std::max(width(), narrowest), kBarClientHeight);
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool seen = screens.isEmpty() ||
                      std::any_of(screens.begin(), screens.end(),
                                  [&](QScreen* s) { return s->geometry().intersects(wanted); });
    if (seen) {
        move(left, top);
        return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    move(primary->geometry().topLeft() + kDesignedBarPosition);
}

int TForm1::zoneBias() {
    int bias = 0;
    guarded(m_log, "form1.timezonedelta", [&] { bias = m_services.clock.zoneBiasMinutes(); });
    return bias;
}

void TForm1::Timer1Timer() {
    const LocalMs now = m_services.clock.nowLocal();
    const CycleReadout readout = computeCycle(now, zoneBias(), m_settings);
    if (readout.offsetError)
        debuglog("form1.timer1timer E01", *readout.offsetError);
    showReadout(readout);
    raiseAlerts(readout);
    if (m_settings.TNA_icon)
        m_tray->update({readout.texts[1], readout.texts[2], readout.texts[3], readout.texts[4]},
                       readout.nearestAlarm);
    scheduleNextCycle();
}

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

void TForm1::showReadout(const CycleReadout& readout) {
    m_akttime->setText(QString::fromLatin1(readout.localText));
    m_gmttime->setText(QString::fromLatin1(readout.utcText));
    for (std::size_t k = 0; k < kTickKinds; ++k) {
        m_countdowns[k]->setText(QString::fromLatin1(readout.texts[k]));
        setCountdownColour(k, readout.colours[k]);
    }
}

void TForm1::scheduleNextCycle() {
    const auto intoSecond =
        static_cast<int>(((m_services.clock.nowLocal() % kCycleMs) + kCycleMs) % kCycleMs);
    m_timer->start(kCycleMs - intoSecond + kAfterSecondMs);
}

void TForm1::setCountdownColour(std::size_t kind, ColourValue colour) {
    if (m_shownColours[kind] == colour)
        return; // a palette change each second would cost a style pass for nothing
    m_shownColours[kind] = colour;
    QPalette palette = m_countdowns[kind]->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour, QApplication::palette()));
    m_countdowns[kind]->setPalette(palette);
}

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

void TForm1::akttimeClick() {
    guarded(m_log, "form1.akttimeclick", [&] {
        // Changing the border re-creates the window, which the tray would lose track of.
        m_tray->hideTNAicon();
        if (m_onTopFlag)
            setWindowMode(m_barMode, true);
        else
            setWindowMode(!m_barMode, !m_barMode);
        m_tray->hideTNAicon();
        m_tray->TNA_repaint();
        arrange_bar();
    });
}

void TForm1::setWindowMode(bool barMode, bool topmost) {
    if (barMode == m_barMode && topmost == m_topmost)
        return; // new flags would re-create the native window for nothing
    const bool wasVisible = isVisible();
    // The clocks stay where they are on screen: the client area keeps its position. It is
    // placed as a client rectangle, since the frame Qt remembers is stale after re-creation.
    const QRect client = geometry();
    m_barMode = barMode;
    m_topmost = topmost;
    m_switchingMode = true;
    setWindowFlags(flagsFor(windowFlags(), barMode, topmost));
    setGeometry(client);
    if (wasVisible)
        show();
    m_switchingMode = false;
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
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
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_switchingMode && !event->spontaneous())
        m_startup.formShow([this] { return openLoadStore("form1.show"); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    m_timer->stop();
    const SaveOutcome saved =
        m_startup.formClose([this] { return m_services.openStore(m_log, "form1.close"); });
    if (saved == SaveOutcome::Failed)
        m_services.showError(kRegistryWriteErrorText);
    m_tray->hideTNAicon();
    emit closed();
}

} // namespace dudi
