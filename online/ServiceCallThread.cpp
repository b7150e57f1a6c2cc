/*
 * Runs one call on a thread of its own, which shares the cancel flag, finished flag and failure
 * slot through shared pointers captured by copy. The destructor joins the thread, so the failure
 * slot is final once Join has returned.
 */
#include "online/ServiceCallThread.h"

#include "online/HttpClient.h"

#include <optional>

namespace LessonHarbor {

ServiceCallThread::ServiceCallThread(std::function<void()> call, std::function<void()> finished) {
    const QString trust = InetStuff::ScopedTrustAnchors::Current();
    thread_ = std::thread([call = std::move(call), finished = std::move(finished), trust, cancel = cancel_,
                           done = finished_, failure = failure_] {
        {
            std::optional<InetStuff::ScopedTrustAnchors> anchors;
            if (!trust.isEmpty())
                anchors.emplace(trust);
            const InetStuff::ScopedCancelFlag flag(cancel);
            try {
                call();
            } catch (...) {
                *failure = std::current_exception();
            }
        }
        done->store(true);
        if (finished)
            finished();
    });
}

ServiceCallThread::~ServiceCallThread() {
    Join();
}

void ServiceCallThread::Join() {
    if (thread_.joinable())
        thread_.join();
}

void ServiceCallThread::RethrowFailure() const {
    if (*failure_)
        std::rethrow_exception(*failure_);
}

} // namespace LessonHarbor
