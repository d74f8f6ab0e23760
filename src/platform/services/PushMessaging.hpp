#pragma once
// Push messaging: a dependency check, then registration-token and message events, which
// arrive on a service thread. HeadlessPushMessaging delivers the tokens and messages a test
// or the player scripts.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceCalls.hpp"

namespace platform {

class ServiceWorker;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

struct PushNotificationPart {
    std::string title;
    std::string body;
};

struct PushMessage {
    std::string from;
    std::string rawData;
    std::string error;
    std::string errorDescription;
    bool notificationOpened = false;
    std::optional<PushNotificationPart> notification;
    std::vector<std::pair<std::string, std::string>> data;
};

class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) = 0;
    // Handlers run on the service thread; the ids unsubscribe them.
    virtual int SubscribeTokenReceived(std::function<void(const std::string&)> handler) = 0;
    virtual int SubscribeMessageReceived(std::function<void(const PushMessage&)> handler) = 0;
    virtual void Unsubscribe(int id) = 0;
};

class HeadlessPushMessaging : public PushMessaging {
public:
    explicit HeadlessPushMessaging(std::shared_ptr<ServiceWorker> worker);

    void SetDependencyStatus(DependencyStatus status);
    // Sent to the token subscribers now; kept and sent again to a later subscriber, as the
    // service hands its token to whoever subscribes.
    void PushToken(const std::string& token);
    void PushMessageArrives(const PushMessage& message);
    const ServiceCalls& calls() const { return calls_; }
    int subscribers() const;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) override;
    int SubscribeTokenReceived(std::function<void(const std::string&)> handler) override;
    int SubscribeMessageReceived(std::function<void(const PushMessage&)> handler) override;
    void Unsubscribe(int id) override;

private:
    std::shared_ptr<ServiceWorker> worker_;
    mutable std::mutex mutex_;
    DependencyStatus status_ = DependencyStatus::Available;
    std::optional<std::string> token_;
    std::map<int, std::function<void(const std::string&)>> tokenHandlers_;
    std::map<int, std::function<void(const PushMessage&)>> messageHandlers_;
    int nextId_ = 1;
    ServiceCalls calls_;
};

}  // namespace platform
