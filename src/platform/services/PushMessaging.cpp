/*
 * Fans scripted tokens and messages out to subscribers. Handlers are copied under mutex_, then
 * each gets its own job on the worker, which runs it once WaitIdle is called. The last token is
 * kept for later subscribers, while a message reaches only those subscribed when it arrives.
 */
#include "platform/services/PushMessaging.hpp"

#include <fmt/format.h>

#include "platform/services/ServiceWorker.hpp"

namespace platform {

HeadlessPushMessaging::HeadlessPushMessaging(std::shared_ptr<ServiceWorker> worker) : worker_(std::move(worker)) {}

void HeadlessPushMessaging::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void HeadlessPushMessaging::PushToken(const std::string& token) {
    std::vector<std::function<void(const std::string&)>> handlers;
    {
        std::lock_guard lock(mutex_);
        token_ = token;
        for (auto& [id, fn] : tokenHandlers_) handlers.push_back(fn);
    }
    for (auto& fn : handlers)
        worker_->Post([fn, token] { fn(token); });
}

void HeadlessPushMessaging::PushMessageArrives(const PushMessage& message) {
    std::vector<std::function<void(const PushMessage&)>> handlers;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, fn] : messageHandlers_) handlers.push_back(fn);
    }
    for (auto& fn : handlers)
        worker_->Post([fn, message] { fn(message); });
}

int HeadlessPushMessaging::subscribers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(tokenHandlers_.size() + messageHandlers_.size());
}

void HeadlessPushMessaging::CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) {
    calls_.Add("CheckAndFixDependencies");
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        // Read at call time: a status set afterwards does not alter this answer, even if it is
        // still undelivered.
        status = status_;
    }
    worker_->Post([status, completion = std::move(completion)] {
        if (completion) completion(status);
    });
}

int HeadlessPushMessaging::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
    calls_.Add("SubscribeTokenReceived");
    // Storing the handler and reading the token under one lock means a token pushed concurrently
    // reaches this handler once, either through PushToken or through the replay below. Post only
    // queues the job, so holding the lock across it cannot run the handler here.
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    tokenHandlers_[id] = handler;
    if (token_ && handler) worker_->Post([handler, token = *token_] { handler(token); });
    return id;
}

int HeadlessPushMessaging::SubscribeMessageReceived(std::function<void(const PushMessage&)> handler) {
    calls_.Add("SubscribeMessageReceived");
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    messageHandlers_[id] = std::move(handler);
    return id;
}

// Both kinds of subscription draw ids from one counter, so an id matches at most one of the maps.
// Jobs already posted hold their own copy of the handler and still run.
void HeadlessPushMessaging::Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    tokenHandlers_.erase(id);
    messageHandlers_.erase(id);
}

}  // namespace platform
