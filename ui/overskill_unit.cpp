/*
 * Builds the overskilling calculator window and keeps its five skill rows in step with the XP
 * edit. The constructor lays out a caption label and a value label for each entry of kRows, plus a
 * hidden problem label. It connects textChanged to xp_inChange, then seeds the edit through
 * FormCreate. Each change hands the text and the locale to overskillValues. A window-level event
 * filter discards the edit's cursor and forward-delete keys.
 */
#include "ui/overskill_unit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/CalculatorParts.h"

namespace dudi {
namespace {

struct SkillRow {
    const char* captionName;
    const char* caption;
    const char* valueName;
};

// In the order of kCombatSkills, one row every 16 pixels from y = 32.
constexpr std::array<SkillRow, kCombatSkills.size()> kRows{{
    {"Label2", "Tactics:", "tac_lbl"},
    {"Label3", "Hit accuracy:", "ha_lbl"},
    {"Label4", "Maneuver:", "man_lbl"},
    {"Label5", "Weaponery:", "weap_lbl"},
    {"Label6", "Engineering:", "eng_lbl"},
}};

// Keys that edit without typing a character: the XP field ignores them.
constexpr std::array kIgnoredKeys{Qt::Key_Delete, Qt::Key_Insert,  Qt::Key_Left, Qt::Key_Right,
                                  Qt::Key_Up,     Qt::Key_Down,    Qt::Key_Home, Qt::Key_End,
                                  Qt::Key_PageUp, Qt::Key_PageDown};

} // namespace

Toverskill_frm::Toverskill_frm(LocaleFacts locale, QWidget* parent)
    : QWidget(parent), m_locale(std::move(locale)) {
    setUpCalculatorWindow(this, "overskill_frm", QStringLiteral("Overskilling Calculator"),
                          QSize(172, 112), QPoint(268, 123));

    Label1 =
        autoSizeLabel(this, "Label1", QStringLiteral("XP:"), QPoint(8, 8), QStringLiteral("XP:"));
    xp_in = captionedEdit(this, "xp_in", QRect(40, 4, 129, 21), QStringLiteral("xp_in"), Label1);
    xp_in->installEventFilter(this);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Row i sits at 32 + 16·i, so the five rows land at y = 32, 48, 64, 80 and 96.
        const int y = 32 + 16 * static_cast<int>(i);
        const QString caption = QString::fromLatin1(kRows[i].caption);
        m_rowCaptions[i] =
            autoSizeLabel(this, kRows[i].captionName, caption, QPoint(8, y), caption);
        m_values[i] = autoSizeLabel(this, kRows[i].valueName, QString(), QPoint(88, y),
                                    QString::fromLatin1(kCombatSkills[i].name));
    }

    // Stands in for the five rows while the XP cannot be read.
    m_problem = autoSizeLabel(this, "xp_problem", QString(), QPoint(8, 32),
                              QStringLiteral("Why the XP cannot be read"));
    m_problem->hide();

    connect(xp_in, &QLineEdit::textChanged, this, &Toverskill_frm::xp_inChange);
    FormCreate();
}

void Toverskill_frm::FormCreate() {
    xp_in->setText(QStringLiteral("0"));
    // Called directly so the rows are filled from "0" whether or not setText emits textChanged.
    xp_inChange();
}

void Toverskill_frm::xp_inChange() {
    const OverskillValues result = overskillValues(xp_in->text().toStdString(), m_locale);
    // An empty problem means the XP was read: then the rows show and the problem label hides,
    // otherwise the reverse.
    const bool readable = result.problem.empty();
    for (std::size_t i = 0; i < result.values.size(); ++i) {
        m_values[i]->setText(QString::fromStdString(result.values[i]));
        fitToText(m_values[i]);
        m_values[i]->setVisible(readable);
        m_rowCaptions[i]->setVisible(readable);
    }
    m_problem->setText(QString::fromStdString(result.problem));
    fitToText(m_problem);
    m_problem->setVisible(!readable);
}

bool Toverskill_frm::xp_inKeyDown(const QKeyEvent& event) {
    // A true result makes eventFilter swallow the press, so a listed key never reaches the edit.
    return std::find(kIgnoredKeys.begin(), kIgnoredKeys.end(), event.key()) != kIgnoredKeys.end();
}

bool Toverskill_frm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the XP edit are filtered; every other event goes to the base class.
    if (watched == xp_in && event->type() == QEvent::KeyPress)
        return xp_inKeyDown(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

} // namespace dudi
