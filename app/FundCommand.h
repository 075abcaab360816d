#pragma once
// The fund table from the command line: each member's net payment as CSV, no window needed.

#include <QString>

#include <cstdio>

namespace dudi {

/// Prints the table of the file at path to out, by name in the user's locale, or with the
/// largest payer first. Problems go to err, each line beginning with "dudiraridav: ".
/// Returns the exit status: 0, or 1 when the file cannot be opened (nothing printed) or its
/// reading stopped early (the table printed holds the lines before the stop).
int printFundTable(const QString& path, bool byAmount, std::FILE* out, std::FILE* err);

} // namespace dudi
