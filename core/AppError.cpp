#include "core/AppError.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace dudi {

std::string errorTypeName(const std::exception& e) {
    if (const auto* own = dynamic_cast<const AppError*>(&e))
        return own->typeName();
    // Errors from the standard library or Qt: the demangled class name reads well enough.
    const char* mangled = typeid(e).name();
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    if (status == 0 && plain)
        return plain.get();
#endif
    return mangled;
}

std::string errorMessage(std::string_view prefix, const std::exception& e) {
    std::string text(prefix);
    text += errorTypeName(e);
    text += " | ";
    text += e.what();
    return text;
}

} // namespace dudi
