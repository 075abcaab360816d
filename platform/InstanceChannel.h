#pragma once
// The line between a running bar and a later start: a local socket in the runtime folder on
// which the running bar listens and a later start asks it to come forward. On Linux a plain
// Unix socket, so that the bar maps nothing of Qt's network stack at rest.

#include <QString>

#include <functional>
#include <memory>

#include "core/ComeForward.h"

namespace dudi {

class InstanceChannel {
public:
    explicit InstanceChannel(QString path);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    using RequestHandler = std::function<void(const LaunchTokens& tokens)>;

    /// Listens for later starts, after removing a socket that a killed program left (the
    /// caller holds the lock); onRequest runs in the event loop for each request, with the
    /// later start's launch tokens, after its answer is out. False with problem() when no
    /// later start could reach this one.
    bool listen(RequestHandler onRequest);
    /// Asks the program listening there to come forward with this start's tokens, trying to
    /// connect for connectForMs (it may have taken the lock a moment ago) and waiting
    /// answerWithinMs for its answer. A program of an earlier version closes the line on a
    /// request with tokens; it is asked again without them. False with problem() when it did
    /// not take the request.
    bool ask(const LaunchTokens& tokens, int connectForMs, int answerWithinMs);
    const QString& problem() const;

    struct Parts;

private:
    std::unique_ptr<Parts> m_parts;
};

/// What the running program answers a request (see comeForwardRequest), one line.
inline constexpr const char kComeForwardReply[] = "ok\n";

} // namespace dudi
