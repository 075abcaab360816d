#pragma once
// Requests from outside to end the program (SIGTERM and SIGINT on Unix), delivered on the
// interface thread so that the program ends the way its close button ends it.

#include <functional>

class QObject;

namespace dudi {

/// Calls onRequest on the interface thread whenever the system asks the program to end.
/// parent owns the listener.
void listenForTerminationRequests(QObject* parent, std::function<void()> onRequest);

} // namespace dudi
