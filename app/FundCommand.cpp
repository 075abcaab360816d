#include "app/FundCommand.h"

#include "core/FundOrder.h"
#include "core/FundTableText.h"
#include "platform/FundFile.h"
#include "platform/FundSummary.h"
#include "platform/NameCollation.h"

#include <new>
#include <string>

namespace dudi {
namespace {

void problem(std::FILE* err, const QString& path, const QString& text) {
    // An empty name shown as such, so that the line still names what could not be read.
    const QString shown = path.isEmpty() ? QStringLiteral("\"\"") : path;
    std::fprintf(err, "dudiraridav: %s: %s\n", qPrintable(shown), qPrintable(text));
}

// Throws std::bad_alloc when memory runs out anywhere on the way.
int printTable(const QString& path, bool byAmount, std::FILE* out, std::FILE* err) {
    FundFileLoad load = loadFundFile(path);
    if (!load.opened) {
        problem(err, path, QStringLiteral("cannot open the file: %1").arg(load.openError));
        return 1;
    }
    if (load.outOfMemory)
        throw std::bad_alloc();
    NameOrder order = localeOrder();
    SortRows(load.rows, byAmount ? kByAmountKeys : kByNameKeys, byAmount, order);
    const std::string table = fundTableCsv(load.rows);
    load.rows = {};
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

} // namespace

int printFundTable(const QString& path, bool byAmount, std::FILE* out, std::FILE* err) {
    // Ready before the reading, so that telling of a lack of memory needs none.
    const QByteArray message = ("dudiraridav: " + outOfMemoryText(path) + '\n').toLocal8Bit();
    try {
        return printTable(path, byAmount, out, err);
    } catch (const std::bad_alloc&) {
        std::fputs(message.constData(), err);
        return 1;
    }
}

} // namespace dudi
