/*
 * Runs the AP calculator window, which has two edits for the current and desired amount and a
 * result label beneath them. Any change to either text calls curapChange. That method passes both
 * texts, the clock's local time and the locale facts to apResult. It then writes the returned line
 * into stat and resizes the label to fit.
 */
#include "ui/ap_Unit1.h"

#include <QLabel>
#include <QLineEdit>

#include "core/ApCalculator.h"
#include "ports/Clock.h"
#include "ui/CalculatorParts.h"

namespace dudi {

Tapform::Tapform(const Clock& clock, LocaleFacts locale, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_locale(std::move(locale)) {
    setUpCalculatorWindow(this, "apform", QStringLiteral("Brindlewicks Ap-Calculator 1.2"),
                          QSize(296, 60), QPoint(211, 145));

    // Created in tab order: the desired amount first.
    Label2 = autoSizeLabel(this, "Label2", QStringLiteral("desired AP"), QPoint(168, 0),
                           QStringLiteral("desired AP"));
    maxap = captionedEdit(this, "maxap", QRect(168, 16, 121, 21), QStringLiteral("5000"), Label2);
    Label1 = autoSizeLabel(this, "Label1", QStringLiteral("current ap"), QPoint(16, 0),
                           QStringLiteral("current ap"));
    curap = captionedEdit(this, "curap", QRect(16, 16, 121, 21), QStringLiteral("0"), Label1);
    stat = autoSizeLabel(this, "stat", QStringLiteral("stat"), QPoint(16, 40),
                         QStringLiteral("AP ticks, waiting time and the time they are reached"));

    // Connected after the initial texts: the line reads "stat" until the user's first edit.
    connect(curap, &QLineEdit::textChanged, this, &Tapform::curapChange);
    // Both edits share one handler, because the result always depends on the pair of values.
    connect(maxap, &QLineEdit::textChanged, this, &Tapform::curapChange);
}

void Tapform::curapChange() {
    const std::optional<std::string> line = apResult(
        curap->text().toStdString(), maxap->text().toStdString(), m_clock.nowLocal(), m_locale);
    // When apResult yields nothing, the label keeps its last line rather than being cleared.
    if (!line)
        return;
    stat->setText(QString::fromStdString(*line));
    fitToText(stat);
}

} // namespace dudi
