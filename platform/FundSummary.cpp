/*
 * Builds the user's one-line account of a load from its report. Counts are written in the locale's
 * number format, with a singular or plural noun. A damage note and a stop note follow only when
 * they have text, and all parts are joined with semicolons.
 */
#include "platform/FundSummary.h"

#include <QStringList>

namespace dudi {
namespace {

// The noun depends on the exact count: 1 gives "1 payment", while 0 and 2 give "0 payments" and "2
// payments".
QString counted(const QLocale& locale, qulonglong count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(locale.toString(count),
                                       QString::fromLatin1(count == 1 ? one : many));
}

} // namespace

QString damageText(const FundLoadReport& report, const QLocale& locale) {
    if (report.damagedLines == 0)
        return {};
    return QStringLiteral("%1 skipped (first: line %2)")
        .arg(counted(locale, report.damagedLines, "damaged line", "damaged lines"),
             locale.toString(qulonglong{report.firstDamagedLine}));
}

QString stopText(const FundLoadReport& report, const QLocale& locale) {
    if (report.readError.empty())
        return {};
    return QStringLiteral("reading stopped at line %1: %2")
        .arg(locale.toString(qulonglong{report.stoppedAtLine}),
             QString::fromStdString(report.readError));
}

QString loadSummary(const FundLoadReport& report, const QLocale& locale) {
    QStringList parts{QStringLiteral("Loaded %1 of %2")
                          .arg(counted(locale, report.payments, "payment", "payments"),
                               counted(locale, report.members, "member", "members"))};
    // The damage comes before the stop, so a report with both reads "Loaded …; 3 damaged lines
    // skipped (…); reading stopped at …".
    for (const QString& problem : {damageText(report, locale), stopText(report, locale)})
        if (!problem.isEmpty())
            parts.append(problem);
    return parts.join(QStringLiteral("; "));
}

} // namespace dudi
