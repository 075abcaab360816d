/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of onRequest on the event-loop thread. The handler
 * writes one byte into one end of a socket pair, and a QSocketNotifier on the other end reads that
 * byte and calls back.
 */
#include "platform/TerminationRequests.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace dudi {
namespace {

int g_signalPipe[2] = {-1, -1};

// Async-signal-safe: a byte into the pipe, read on the interface thread.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

void listenForTerminationRequests(QObject* parent, std::function<void()> onRequest) {
    // When the socket pair cannot be made, no handlers are installed and the signals keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [request = std::move(onRequest)] {
                         char byte = 0;
                         [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &byte, 1);
                         request();
                     });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

} // namespace dudi
