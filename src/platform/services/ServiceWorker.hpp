#pragma once
// The thread on which the headless services deliver their completions and events, as the
// phone's services do on threads of their own. Jobs run one at a time in the order posted, and
// only at a delivery: a job posted during a frame waits until the next delivery, which runs
// everything posted so far (and what those jobs post) while the caller waits. The World's
// services deliver at the start of each frame, so a completion always lands at the frame the
// calls decide, however loaded the machine is.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class ServiceWorker {
public:
    ServiceWorker();
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Queues `job` for the worker thread's next delivery. An exception a job throws is
    // swallowed (and counted): a service never takes its caller down.
    void Post(std::function<void()> job);
    // Stops the thread; queued jobs are dropped and later posts ignored. The destructor does it.
    void Shutdown();
    // The delivery: runs every job posted so far (and those they post) on the worker thread and
    // blocks until they have run.
    void WaitIdle();
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::uint64_t jobsRun() const;
    std::uint64_t jobsFailed() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> held_;  // posted, waiting for the next delivery
    std::deque<std::function<void()>> jobs_;  // handed to the thread
    bool busy_ = false;
    bool stopping_ = false;
    std::uint64_t run_ = 0;
    std::uint64_t failed_ = 0;
    std::thread thread_;
};

}  // namespace platform
