#pragma once
// Messages to the user that do not wait for an answer.

#include <string>

namespace dudi {

/// Shows the text in a message box that is not modal: the bar goes on while it is open, and
/// an end of the program closes it.
void showNotice(const std::string& text);

/// Shows the text in a modal error box with one OK button, standing on its own.
void showErrorBox(const std::string& text);

/// Writes the text as one line of the program's standard error, for an end that nobody waits
/// on (a signal, the end of the desktop session).
void printError(const std::string& text);

} // namespace dudi
