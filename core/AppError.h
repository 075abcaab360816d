#pragma once
// The program's error base type and the guard that every fallible step runs under.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ports/Logger.h"

namespace dudi {

/// Base of every error the program raises itself. Each carries a readable type name so that
/// a log line reads "ERROR: " + type name + " | " + text.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* typeName() const noexcept { return "AppError"; }
};

/// A text that does not read as the value expected (a time of day, a number).
class ConvertError : public AppError {
public:
    using AppError::AppError;
    const char* typeName() const noexcept override { return "ConvertError"; }
};

/// A settings store that cannot be read or written as asked.
class StoreError : public AppError {
public:
    using AppError::AppError;
    const char* typeName() const noexcept override { return "StoreError"; }
};

/// A platform service that failed (tray, sound, window system).
class PlatformError : public AppError {
public:
    using AppError::AppError;
    const char* typeName() const noexcept override { return "PlatformError"; }
};

/// The readable type name of any caught error.
std::string errorTypeName(const std::exception& e);

/// prefix + type name + " | " + text, the message of a caught error.
std::string errorMessage(std::string_view prefix, const std::exception& e);

/// What a caught error says to a person: the program's own errors and the system's carry
/// readable texts; the standard library's others (std::bad_alloc and the like) carry only a
/// class name, so they are said in words. The log keeps the class name (errorMessage).
std::string errorText(const std::exception& e);

/// Runs one step; a caught error is logged under the location with the prefix and the step
/// is abandoned, so the caller goes on with its next step. Returns whether the step completed.
template <class Step>
bool guarded(Logger& log, std::string_view location, Step&& step,
             std::string_view prefix = "ERROR: ") {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        log.debuglog(location, errorMessage(prefix, e));
        return false;
    }
}

} // namespace dudi
