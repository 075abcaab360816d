#pragma once
// A log that keeps its lines as "location : message", for tests.

#include <string>
#include <string_view>
#include <vector>

#include "core/AppError.h"

namespace dudi::fakes {

class RecordingLog final : public Logger {
public:
    void debuglog(std::string_view location, std::string_view message) noexcept override {
        lines.emplace_back(std::string(location) + " : " + std::string(message));
    }
    std::vector<std::string> lines;
};

} // namespace dudi::fakes
