#include "platform/SystemLocale.h"

#include <QLocale>
#include <QRegularExpression>

namespace dudi {

LocaleFacts systemLocaleFacts() {
    const QLocale locale = QLocale::system();
    // The long format may carry a time-zone name ("t"); the program's times are zone-less.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    LocaleFacts facts;
    facts.longTimeFormat = timeFormat.trimmed().toStdString();
    facts.shortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
    facts.decimalSeparator = locale.decimalPoint().toStdString();
    facts.amDesignator = locale.amText().toStdString();
    facts.pmDesignator = locale.pmText().toStdString();
    return facts;
}

} // namespace dudi
