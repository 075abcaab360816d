#pragma once
// Stored colour values as Qt colours.

#include <QColor>
#include <QPalette>

#include "core/ColourValue.h"

namespace dudi {

/// An RGB value as it is; a system colour by the desktop palette's role of the same meaning,
/// black for a system colour number the desktop has no colour for.
QColor toQColor(ColourValue value, const QPalette& desktop);

} // namespace dudi
