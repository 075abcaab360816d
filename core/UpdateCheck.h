#pragma once
// The program's home page and what a check for a newer version shows.

#include <string>
#include <string_view>

namespace dudi {

/// The program's home page, a setting of the build ending in "/"; the version file and the
/// manual lie under it.
std::string_view homePage();

std::string versionFileAddress(std::string_view homePage);
std::string manualAddress(std::string_view homePage);

/// How a fetch of the version file ended.
enum class FetchStatus {
    Text,     ///< the file's text was read
    Timeout,  ///< no answer in time
    NotFound, ///< an error status, or an answer without a body
    Failed,   ///< the network failed otherwise
};

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    /// The file's text (Text only).
    std::string text;
    /// The log line of the failure (Failed only).
    std::string failure;
    /// A few words on the failure for the player, "host not found" (Failed only).
    std::string reason;
};

/// What the version label shows after a check, and whether the check arms the link to the
/// home page (any text that differs from the installed version, older ones included).
struct CheckShown {
    std::string label;
    bool armsLink = false;
};

CheckShown updateCheckShown(const FetchResult& result, std::string_view installed);

} // namespace dudi
