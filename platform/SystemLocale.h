#pragma once
// The user's regional settings.

#include "core/LocaleFacts.h"

namespace dudi {

/// Long time and short date format, decimal separator and markers of the user's locale.
LocaleFacts systemLocaleFacts();

} // namespace dudi
