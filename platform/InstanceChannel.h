#pragma once
// The line between a running bar and a later start: a local socket in the runtime folder on
// which the running bar listens and a later start asks it to come forward. On Linux a plain
// Unix socket, so that the bar maps nothing of Qt's network stack at rest.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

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

/// How the running program met one request line.
enum class ComeForwardAnswer { Taken, HungUp, Silent };
/// Sends one request line; nothing when no running program could be reached (problem set).
using ComeForwardSend = std::function<std::optional<ComeForwardAnswer>(const std::string&)>;

/// Asks with the tokens, and once more without them when the running program hung up on the
/// line, as an earlier version does on a line it does not know. True when the request was
/// taken; otherwise false, with problem set when the program answered.
bool askToComeForward(const ComeForwardSend& send, const LaunchTokens& tokens, QString* problem);

} // namespace dudi
