#pragma once
// Member names as the user reads them: their text, and the order of the user's locale.

#include <QLocale>
#include <QString>

#include <string_view>

#include "core/FundOrder.h"

namespace dudi {

/// A name as read from the file: UTF-8 when it is valid UTF-8, else the Windows Western code
/// page in which the game's older exports are written.
QString decodeName(std::string_view bytes);

/// The locale's collation, case-sensitive, over names as decodeName reads them.
TextCollation localeCollation(const QLocale& locale = QLocale::system());

/// localeCollation with its sort keys (QCollatorSortKey, in the C locale the names' UTF-16
/// text, which is what that collation compares): the same order, each name collated once.
NameOrder localeOrder(const QLocale& locale = QLocale::system());

} // namespace dudi
