#pragma once
// The bar's font: small enough that "00:00:00" fits a 42-pixel clock label.

#include <QFont>
#include <QStringList>

namespace dudi {

inline constexpr int kClockLabelWidth = 42;

/// DejaVu Sans Condensed at 10 px (the narrowest legible sans on a Debian desktop).
QFont barFont();
QFont barBoldFont();

} // namespace dudi
