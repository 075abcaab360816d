#include "core/AppError.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <system_error>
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

std::string errorText(const std::exception& e) {
    if (dynamic_cast<const AppError*>(&e) || dynamic_cast<const std::system_error*>(&e))
        return e.what();
    // A size past what can be held fails the same way as memory running out.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return "not enough memory";
    return "an unexpected error in the program";
}

} // namespace dudi
