#pragma once
// Choosing Qt's window-system platform for this start, before the application exists.

namespace dudi {

/// Hands Qt the preferred platform list when the user chose none (see preferredPlatforms)
/// and returns whether it did. The choice is for this program only: once the application
/// exists, forgetPlatformChoice() takes it out of the environment that the programs the bar
/// opens (a web browser) inherit.
bool choosePlatform(int argc, char* argv[]);
void forgetPlatformChoice();

} // namespace dudi
