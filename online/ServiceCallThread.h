#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace LessonHarbor {

// One service call run on a thread of its own, so that the user-interface thread stays free to
// paint a progress window and to take a Cancel. The thread's posts trust what the starting
// thread's posts trust. Cancel breaks the call's post off within a few tens of milliseconds (it
// then fails as cancelled); the destructor waits for the thread, which is therefore short.
class ServiceCallThread {
public:
    // Starts the call; `finished` runs on the call's thread when the call has ended.
    ServiceCallThread(std::function<void()> call, std::function<void()> finished = {});
    ~ServiceCallThread();
    ServiceCallThread(const ServiceCallThread&) = delete;
    ServiceCallThread& operator=(const ServiceCallThread&) = delete;

    bool IsFinished() const { return finished_->load(); }
    void Cancel() { cancel_->store(true); }
    bool IsCancelled() const { return cancel_->load(); }
    // Waits until the call has ended.
    void Join();
    // After Join: raises again what the call raised, if anything.
    void RethrowFailure() const;

private:
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> finished_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::exception_ptr> failure_ = std::make_shared<std::exception_ptr>();
    std::thread thread_;
};

} // namespace LessonHarbor
