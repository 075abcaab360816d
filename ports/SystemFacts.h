#pragma once
// The facts about the running system that the start-up log reports.

#include <string>

namespace dudi {

struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    /// The service-pack text, or whatever the system offers in its place; may be empty.
    std::string csdVersion;
};

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

/// The facts about the system that the start-up log reports. Each query may raise an AppError.
class SystemFacts {
public:
    SystemFacts() = default;
    SystemFacts(const SystemFacts&) = delete;
    SystemFacts& operator=(const SystemFacts&) = delete;
    virtual ~SystemFacts() = default;

    /// Minutes to add to local time to get UTC, daylight saving included.
    virtual int zoneBiasMinutes() const = 0;
    virtual OsVersion osVersion() const = 0;
    /// Today's local date.
    virtual CivilDate today() const = 0;
};

} // namespace dudi
