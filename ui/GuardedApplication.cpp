/*
 * Keeps the program running when an event handler throws. Any exception that escapes Qt's event
 * dispatch is caught in notify and reported, and notify then returns false, so dispatch goes on
 * with the next event. The report goes to the log set by setLog, if there is one, and always to
 * standard error.
 */
#include "ui/GuardedApplication.h"

#include <exception>
#include <string>

#include "core/AppError.h"
#include "ui/Notices.h"

namespace dudi {
namespace {

// Shared by every instance of the class. While it is null, report only prints to standard error.
Logger* g_log = nullptr;

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setLog(Logger* log) {
    g_log = log;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(errorMessage("ERROR: ", e));
    } catch (...) {
        report("ERROR: unknown | an error of no known type");
    }
    return false;
}

void GuardedApplication::report(const std::string& message) {
    if (g_log)
        g_log->debuglog("application", message);
    printError(message);
}

} // namespace dudi
