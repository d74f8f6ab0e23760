#include "platform/services/ServiceWorker.hpp"

namespace platform {

ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() { Shutdown(); }

void ServiceWorker::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable() && !OnWorkerThread()) thread_.join();
}

void ServiceWorker::Post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        held_.push_back(std::move(job));
    }
}

void ServiceWorker::WaitIdle() {
    if (OnWorkerThread()) return;  // a job waiting for itself would never end
    std::unique_lock lock(mutex_);
    // Jobs the delivered ones post are part of the same delivery.
    while (!held_.empty() && !stopping_) {
        for (auto& job : held_) jobs_.push_back(std::move(job));
        held_.clear();
        wake_.notify_one();
        idle_.wait(lock, [this] { return (jobs_.empty() || stopping_) && !busy_; });
    }
}

std::uint64_t ServiceWorker::jobsRun() const {
    std::lock_guard lock(mutex_);
    return run_;
}

std::uint64_t ServiceWorker::jobsFailed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void ServiceWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Jobs still queued at shutdown are dropped: their receivers are going away.
        if (stopping_) break;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        bool ok = true;
        try {
            job();
        } catch (...) {
            ok = false;
        }
        job = nullptr;  // release captures before reporting idle
        lock.lock();
        busy_ = false;
        ++run_;
        if (!ok) ++failed_;
        if (jobs_.empty()) idle_.notify_all();
    }
    jobs_.clear();
    held_.clear();
    busy_ = false;
    idle_.notify_all();
}

}  // namespace platform
