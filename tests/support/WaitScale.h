#pragma once

#include <cstdlib>

namespace dudi::test {

/// A wait for another program, measured on an idle machine, stretched by the build's factor:
/// a sanitized program runs several times slower, and the suite shares the machine with other
/// work. ctest sets DUDI_WAIT_SCALE for the whole run (tests/CMakeLists.txt); by hand it is 1.
inline int scaledMs(int ms) {
    const char* text = std::getenv("DUDI_WAIT_SCALE");
    const double factor = text != nullptr ? std::strtod(text, nullptr) : 1.0;
    return static_cast<int>(ms * (factor >= 1.0 ? factor : 1.0));
}

} // namespace dudi::test
