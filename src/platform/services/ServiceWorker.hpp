#pragma once
// The thread on which the headless services deliver their completions and events, as the
// phone's services do on threads of their own. Jobs run one at a time in the order posted, so
// a scripted run is the same every time; WaitIdle lets a test (or the player) wait until every
// posted job has run before it steps the next frame.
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

    // Runs `job` on the worker thread. An exception a job throws is swallowed (and counted):
    // a service never takes its caller down.
    void Post(std::function<void()> job);
    // Stops the thread; queued jobs are dropped and later posts ignored. The destructor does it.
    void Shutdown();
    // Blocks until every job posted so far (and those they post) has run.
    void WaitIdle();
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::uint64_t jobsRun() const;
    std::uint64_t jobsFailed() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::uint64_t run_ = 0;
    std::uint64_t failed_ = 0;
    std::thread thread_;
};

}  // namespace platform
