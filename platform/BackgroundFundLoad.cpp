/*
 * Runs a fund-file reading on a detached thread that shares one Shared block with its owner. The
 * owner polls progress and takeResult, and the result stays empty until the thread stores its
 * outcome under the mutex.
 */
#include "platform/BackgroundFundLoad.h"

#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace dudi {

struct BackgroundFundLoad::Shared {
    FundLoadProgress progress;
    std::mutex mutex;
    std::optional<FundFileLoad> result;
};

namespace {

FundFileLoad failed(const char* why) {
    FundFileLoad load;
    load.openError = QString::fromLatin1(why);
    return load;
}

} // namespace

BackgroundFundLoad::BackgroundFundLoad(Work work) : m_shared(std::make_shared<Shared>()) {
    try {
        // The lambda holds its own shared_ptr, so Shared outlives the owner while the thread is
        // still reading.
        std::thread([shared = m_shared, work = std::move(work)] {
            FundFileLoad load;
            try {
                load = work(shared->progress);
            } catch (const std::bad_alloc&) {
                load = {};
                load.outOfMemory = true;
            } catch (const std::exception& e) {
                load = failed(e.what());
            }
            const std::lock_guard lock(shared->mutex);
            shared->result = std::move(load);
        }).detach();
    } catch (const std::exception&) {
        // No thread to be had (std::system_error), or no memory for one.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->result = failed("the system has no thread to spare for the reading");
    }
}

BackgroundFundLoad::~BackgroundFundLoad() {
    // Only raises the cancel flag; the detached thread is not joined.
    cancel();
}

const FundLoadProgress& BackgroundFundLoad::progress() const {
    return m_shared->progress;
}

void BackgroundFundLoad::cancel() {
    m_shared->progress.cancelled = true;
}

std::optional<FundFileLoad> BackgroundFundLoad::takeResult() {
    const std::lock_guard lock(m_shared->mutex);
    // Moving out leaves the optional engaged, so the reset makes each result come out once.
    std::optional<FundFileLoad> result = std::move(m_shared->result);
    m_shared->result.reset();
    return result;
}

} // namespace dudi
