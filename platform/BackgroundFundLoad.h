#pragma once
// A fund file loaded on a thread of its own, so that the window answers and the bar ticks
// however long the file takes: a big export, a stalled network share.

#include <functional>
#include <memory>
#include <optional>

#include "platform/FundFile.h"

namespace dudi {

class BackgroundFundLoad {
public:
    /// The work of a load: reads, keeps progress up to date and honours its cancellation.
    using Work = std::function<FundFileLoad(FundLoadProgress& progress)>;

    /// Starts work on a thread of its own. The thread shares only what it owns with this
    /// object, so that a load left behind (cancelled, or the program ending) never holds
    /// anyone up: it ends on its own at its next block, or with the program.
    explicit BackgroundFundLoad(Work work);
    /// Cancels the load.
    ~BackgroundFundLoad();

    BackgroundFundLoad(const BackgroundFundLoad&) = delete;
    BackgroundFundLoad& operator=(const BackgroundFundLoad&) = delete;

    const FundLoadProgress& progress() const;
    void cancel();
    /// The load once it has ended; nullopt while it runs. Hands the result over once.
    std::optional<FundFileLoad> takeResult();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace dudi
