/*
 * Joins file names onto the home page and turns a fetch outcome into the version label and whether
 * the link is armed.
 */
#include "core/UpdateCheck.h"

namespace dudi {

std::string versionFileAddress(std::string_view homePage) {
    return std::string(homePage) + "version.txt";
}

std::string manualAddress(std::string_view homePage) {
    return std::string(homePage) + "manual/dudiraridav-readme.html";
}

CheckShown updateCheckShown(const FetchResult& result, std::string_view installed) {
    switch (result.status) {
    case FetchStatus::Text:
        // Exact comparison: a trailing line end or blank counts as a difference.
        return {"Web: " + result.text, result.text != installed};
    case FetchStatus::Timeout:
        // Timeouts, missing files and failures never arm the link.
        return {"Timeout", false};
    case FetchStatus::NotFound:
        return {"Not found", false};
    case FetchStatus::Failed:
        break;
    }
    // Without a reason the label is just "Failed".
    return {result.reason.empty() ? "Failed" : "Failed: " + result.reason, false};
}

} // namespace dudi
