#include "app/FundCommand.h"

#include "core/FundOrder.h"
#include "core/FundTableText.h"
#include "platform/FundFile.h"
#include "platform/NameCollation.h"
#include "ui/FundSummary.h"

#include <string>

namespace dudi {
namespace {

void problem(std::FILE* err, const QString& path, const QString& text) {
    std::fprintf(err, "dudiraridav: %s: %s\n", qPrintable(path), qPrintable(text));
}

} // namespace

int printFundTable(const QString& path, bool byAmount, std::FILE* out, std::FILE* err) {
    FundFileLoad load = loadFundFile(path);
    if (!load.opened) {
        problem(err, path, QStringLiteral("cannot open the file: %1").arg(load.openError));
        return 1;
    }
    SortRows(load.rows, byAmount ? kByAmountKeys : kByNameKeys, byAmount, localeCollation());
    const std::string table = fundTableCsv(load.rows);
    const bool written =
        std::fwrite(table.data(), 1, table.size(), out) == table.size() && std::fflush(out) == 0;

    // Numbers plain, as a script reads them.
    const QLocale plain = QLocale::c();
    if (const QString damage = damageText(load.report, plain); !damage.isEmpty())
        problem(err, path, damage);
    if (const QString stop = stopText(load.report, plain); !stop.isEmpty())
        problem(err, path, stop + QStringLiteral("; the table holds the lines before it"));
    if (!written)
        std::fprintf(err, "dudiraridav: the table could not be written\n");
    return written && load.report.readError.empty() ? 0 : 1;
}

} // namespace dudi
