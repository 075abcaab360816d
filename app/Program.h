#pragma once
// The composition root: every real service and window of the running clock bar, built and
// connected in one place.

namespace dudi {

class GuardedApplication;
class SingleInstance;

/// Builds the bar, its windows and the services behind them, shows the bar and runs until it
/// has closed; returns the program's exit status.
int runClockBar(GuardedApplication& app, SingleInstance& instance);

} // namespace dudi
