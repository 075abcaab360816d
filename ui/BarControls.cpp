#include "ui/BarControls.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include "platform/Pictures.h"
#include "ui/BarFont.h"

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

QToolButton* flatButton(QWidget* parent, const char* name, const QString& caption,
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

class Builder {
public:
    Builder(QWidget& bar, QObject& clicks) : m_bar(bar), m_clicks(clicks) {}

    void panels() {
        const QFont plain = barFont();
        const QFont bold = barBoldFont();
        std::size_t kind = 0;
        for (std::size_t i = 0; i < std::size(kClockPanels); ++i) {
            const PanelSpec& spec = kClockPanels[i];
            const QString hint = QString::fromLatin1(spec.hint);
            QFrame* panel = makePanel(i, spec.name);
            if (spec.captionName) {
                QLabel* caption = makeLabel(panel, spec.captionName,
                                            QString::fromLatin1(spec.caption), spec.captionX, bold);
                caption->resize(spec.clockX - spec.captionX, kBarClientHeight);
                describe(caption, hint);
                caption->installEventFilter(&m_clicks);
            }
            QLabel* clock = makeLabel(panel, spec.clockName, QString::fromLatin1(kZeroClock),
                                      spec.clockX, plain);
            clock->setFixedSize(kClockLabelWidth, kBarClientHeight);
            describe(clock, hint);
            clock->installEventFilter(&m_clicks);
            if (i == 0)
                m_controls.akttime = clock;
            else if (i == 1)
                m_controls.gmttime = clock;
            else
                m_controls.countdowns[kind++] = clock;
        }
    }

    void buttons() {
        m_controls.tools = flatButton(makePanel(BarPanel::Tools, "pan_tools"), "Tool_korvan",
                                      QStringLiteral("T"), QStringLiteral("Tools"), 0, 12);
        m_controls.news = flatButton(makePanel(BarPanel::News, "pan_news"), "SpeedButton5",
                                     QStringLiteral("N"), QStringLiteral("News"), 0, 12);
        m_controls.allys = flatButton(makePanel(BarPanel::Alliances, "pan_allys"), "SpeedButton3",
                                      QStringLiteral("A"), QStringLiteral("Alliances"), 0, 12);
        QFrame* control = makePanel(BarPanel::Control, "pan_control");
        m_controls.minimise = flatButton(control, "SpeedButton1", QStringLiteral("-"),
                                         QStringLiteral("Minimize"), 0, 13);
        m_controls.close = flatButton(control, "SpeedButton2", QStringLiteral("X"),
                                      QStringLiteral("Close"), 13, 13);
        m_controls.minimise->setFont(barBoldFont());
        m_controls.close->setFont(barBoldFont());

        m_controls.optbtn = flatButton(&m_bar, "optbtn", QString(), QStringLiteral("show options"),
                                       0, kOptButtonWidth);
        m_controls.optbtn->setIcon(programIcon(QStringLiteral(":/icons/options.png")));
        m_controls.optbtn->setIconSize(QSize(12, 12));
    }

    const BarControls& controls() const { return m_controls; }

private:
    QFrame* makePanel(BarPanel which, const char* name) {
        return makePanel(static_cast<std::size_t>(which), name);
    }
    QFrame* makePanel(std::size_t index, const char* name) {
        auto* panel = new QFrame(&m_bar);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        panel->resize(kPanelWidths[index], kBarClientHeight);
        panel->installEventFilter(&m_clicks);
        m_controls.panels[index] = panel;
        return panel;
    }

    QWidget& m_bar;
    QObject& m_clicks;
    BarControls m_controls;
};

} // namespace

BarControls buildBarControls(QWidget& bar, QObject& clicks) {
    Builder builder(bar, clicks);
    builder.panels();
    builder.buttons();
    return builder.controls();
}

} // namespace dudi
