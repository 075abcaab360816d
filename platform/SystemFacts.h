#pragma once
// The running system's facts for the start-up log.

#include <memory>

#include "core/BarStartup.h"
#include "platform/Clock.h"

namespace dudi {

/// Zone bias and today's date from the clock (which must outlive the result); the kernel
/// version as major.minor.build and the product name in place of a service-pack text.
std::unique_ptr<SystemFacts> makeSystemFacts(const Clock& clock);

} // namespace dudi
