#pragma once
// The application object with the program's last resort for errors no handler caught.

#include <QApplication>

namespace dudi {

class Logger;

/// An error that escapes an event handler would end the program; here it is logged under
/// the program's error convention ("ERROR: " + type + " | " + text, location "application")
/// and written on standard error, and the program goes on with the next event.
class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    /// The log that hears of escaped errors (the bar's); null for none.
    static void setLog(Logger* log);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const std::string& message);
};

} // namespace dudi
