/*
 * Sends the come-forward request with this start's tokens, and retries once without them after a
 * hang-up.
 */
#include "platform/InstanceChannel.h"

namespace dudi {

bool askToComeForward(const ComeForwardSend& send, const LaunchTokens& tokens, QString* problem) {
    const std::string request = comeForwardRequest(tokens);
    std::optional<ComeForwardAnswer> answer = send(request);
    const std::string bare = comeForwardRequest({});
    // There is no retry when the tokens were empty, because the bare request was the one already
    // sent.
    if (answer == ComeForwardAnswer::HungUp && request != bare)
        answer = send(bare);
    // Nothing here means no program was reached.
    if (!answer)
        return false;
    if (answer == ComeForwardAnswer::Taken)
        return true;
    *problem = QStringLiteral("the running program did not take the request");
    return false;
}

} // namespace dudi
