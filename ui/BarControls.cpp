/*
 * Builds the clock bar's widgets from the kClockPanels table and fixed button definitions. Builder
 * makes every panel a child of the bar, sizes it from kPanelWidths, records it in BarControls at
 * its index and installs clicks as its event filter; clock and caption labels get the same filter,
 * so clicks on them reach it first. Clock panels take their table position as index, the other
 * panels their BarPanel value. The filled BarControls goes back by value and holds only pointers;
 * the bar owns the widgets through Qt parenting.
 */
#include "ui/BarControls.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>

#include "platform/Pictures.h"
#include "ui/BarButton.h"
#include "ui/BarFont.h"
#include "ui/ClockPanel.h"

namespace dudi {
namespace {

// One panel of the bar: its caption label (bold, may be absent) and its clock label, and the
// words a screen reader says before the time.
struct PanelSpec {
    // Object name of the panel frame; hint becomes its tooltip and accessible description.
    const char* name;
    const char* hint;
    const char* spoken;
    // Null for the local-time panel, which then has only its clock label and no bold caption.
    const char* captionName;
    const char* caption;
    // Pixel offsets inside the panel; the caption ends where the clock begins.
    int captionX;
    const char* clockName;
    int clockX;
};

// In placement order; the tick kinds' clock labels follow their schedule order.
constexpr PanelSpec kClockPanels[] = {
    {"pan_time", "Local Time", "Local time", nullptr, nullptr, 0, "akttime", 0},
    {"pan_gmt", "GMT(UTC) Time", "GMT time", "Label2", "GMT:", 6, "gmttime", 40},
    {"pan_ap", "Time to next AP tick", "AP tick in", "Label1", "AP:", 4, "nexttick", 23},
    {"pan_build", "Time to next building tick", "Building tick in", "Label3", "B:", 4,
     "nextbuildingtick", 15},
    {"pan_plan", "time to next planet tick", "Planet tick in", "Label4", "P:", 4, "nextplanettick",
     15},
    {"pan_sb", "time to next Starbase tick", "Starbase tick in", "Label5", "S:", 4, "nextsbtick",
     15},
    {"pan_em", "time to next EMatter Regeneration", "E-matter regeneration in", "Label6", "E:", 4,
     "nextemtick", 15},
    {"pan_monster", "Time till Monsters Attack", "Monsters attack in", "Label7", "M:", 3,
     "nextmonstertick", 15},
};

// Text of every clock label until the first update sets it.
constexpr const char* kZeroClock = "00:00:00";

// The same text serves mouse users as a tooltip and screen readers as a description.
void describe(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setAccessibleDescription(hint);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x,
                  const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    // Every label sits at y 0; only x differs along the panel.
    label->move(x, 0);
    return label;
}

// A flat button with its short caption and hint, and the words a screen reader says for it.
QToolButton* flatButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, const QString& spoken, int x, int width) {
    auto* button = new BarButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAccessibleName(spoken);
    button->setAutoRaise(true);
    button->setGeometry(x, 0, width, kBarClientHeight);
    describe(button, hint);
    return button;
}

class Builder {
public:
    Builder(QWidget& bar, QObject& clicks) : m_bar(bar), m_clicks(clicks) {}

    void panels() {
        const QFont plain = barFont();
        const QFont bold = barBoldFont();
        std::size_t kind = 0;
        // Entries 0 and 1 are the local and GMT clocks; each later entry fills the next countdowns
        // slot, so table order after the first two is the schedule order of the tick kinds.
        for (std::size_t i = 0; i < std::size(kClockPanels); ++i) {
            const PanelSpec& spec = kClockPanels[i];
            const QString hint = QString::fromLatin1(spec.hint);
            auto* panel = new ClockPanel(&m_bar);
            addPanel(panel, i, spec.name);
            describe(panel, hint);
            if (spec.captionName) {
                QLabel* caption = makeLabel(panel, spec.captionName,
                                            QString::fromLatin1(spec.caption), spec.captionX, bold);
                // Caption width is clockX minus captionX, e.g. AP: 23 - 4 = 19 px, and GMT: 40 - 6
                // = 34 px.
                caption->resize(spec.clockX - spec.captionX, kBarClientHeight);
                describe(caption, hint);
                caption->installEventFilter(&m_clicks);
            }
            QLabel* clock = makeLabel(panel, spec.clockName, QString::fromLatin1(kZeroClock),
                                      spec.clockX, plain);
            // A fixed size keeps the label at kClockLabelWidth whatever time text it is later
            // given.
            clock->setFixedSize(kClockLabelWidth, kBarClientHeight);
            describe(clock, hint);
            clock->installEventFilter(&m_clicks);
            // The panel keeps the spoken words together with the label whose time they introduce.
            panel->setSpokenClock(QString::fromLatin1(spec.spoken), clock);
            if (i == 0)
                m_controls.akttime = clock;
            else if (i == 1)
                m_controls.gmttime = clock;
            else
                m_controls.countdowns[kind++] = clock;
        }
    }

    void buttons() {
        // Created, and so reached by Tab, in the order they stand from left to right.
        m_controls.tools =
            flatButton(makePanel(BarPanel::Tools, "pan_tools"), "Tool_korvan", QStringLiteral("T"),
                       QStringLiteral("Tools"), QStringLiteral("Tools menu"), 0, 12);
        m_controls.news =
            flatButton(makePanel(BarPanel::News, "pan_news"), "SpeedButton5", QStringLiteral("N"),
                       QStringLiteral("News"), QStringLiteral("News menu"), 0, 12);
        m_controls.allys = flatButton(makePanel(BarPanel::Alliances, "pan_allys"), "SpeedButton3",
                                      QStringLiteral("A"), QStringLiteral("Alliances"),
                                      QStringLiteral("Alliances menu"), 0, 12);
        // The options button has no panel of its own: it is a direct child of the bar and shows an
        // icon instead of a caption.
        m_controls.optbtn = flatButton(&m_bar, "optbtn", QString(), QStringLiteral("show options"),
                                       QStringLiteral("Options"), 0, kOptButtonWidth);
        m_controls.optbtn->setIcon(programIcon(QStringLiteral(":/icons/options.png")));
        m_controls.optbtn->setIconSize(QSize(12, 12));
        QFrame* control = makePanel(BarPanel::Control, "pan_control");
        m_controls.minimise =
            flatButton(control, "SpeedButton1", QStringLiteral("-"), QStringLiteral("Minimize"),
                       QStringLiteral("Minimise"), 0, 13);
        // Minimise and close share one panel; close starts at x 13, right after the 13 px wide
        // minimise button.
        m_controls.close = flatButton(control, "SpeedButton2", QStringLiteral("X"),
                                      QStringLiteral("Close"), QStringLiteral("Close"), 13, 13);
        m_controls.minimise->setFont(barBoldFont());
        m_controls.close->setFont(barBoldFont());
    }

    const BarControls& controls() const { return m_controls; }

private:
    QFrame* makePanel(BarPanel which, const char* name) {
        return makePanel(static_cast<std::size_t>(which), name);
    }
    QFrame* makePanel(std::size_t index, const char* name) {
        auto* panel = new QFrame(&m_bar);
        addPanel(panel, index, name);
        return panel;
    }
    void addPanel(QFrame* panel, std::size_t index, const char* name) {
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        panel->resize(kPanelWidths[index], kBarClientHeight);
        panel->installEventFilter(&m_clicks);
        // Stores the panel at its index; a second call with the same index would overwrite the
        // earlier pointer.
        m_controls.panels[index] = panel;
    }

    QWidget& m_bar;
    QObject& m_clicks;
    BarControls m_controls;
};

} // namespace

// The order of the calls is the order of creation, and so the Tab order: clock panels first, then
// the buttons left to right.
BarControls buildBarControls(QWidget& bar, QObject& clicks) {
    Builder builder(bar, clicks);
    builder.panels();
    builder.buttons();
    return builder.controls();
}

} // namespace dudi
