#pragma once
// Local notifications: channels, notifications sent on a channel for a fire time, cancelling
// displayed, all and scheduled ones, and a notification's status. Called on the main thread.
// HeadlessLocalNotifications keeps them in memory; a notification counts as delivered once
// the clock passed to Deliver reaches its fire time.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.hpp"
#include "platform/services/ServiceCalls.hpp"

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 4 high
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;
    int lockScreenVisibility = 0;  // 0 private
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;
    int number = 0;
    bool autoCancel = true;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void Initialize() = 0;
    virtual std::optional<NotificationChannel> GetChannel(const std::string& id) const = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The notification's id; -1 (nothing sent) for a channel that is not registered.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
};

class HeadlessLocalNotifications : public LocalNotifications {
public:
    struct Sent {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
        NotificationStatus status = NotificationStatus::Scheduled;
    };

    // What the phone holds now: scheduled and delivered notifications not yet cancelled.
    std::vector<Sent> notifications() const;
    // Notifications whose fire time is at or before `now` become delivered (shown).
    void Deliver(const DateTime& now);
    const ServiceCalls& calls() const { return calls_; }
    bool initialized() const;

    void Initialize() override;
    std::optional<NotificationChannel> GetChannel(const std::string& id) const override;
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    NotificationStatus CheckScheduledNotificationStatus(int id) const override;

private:
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::vector<NotificationChannel> channels_;
    std::vector<Sent> sent_;
    int nextId_ = 1;
    ServiceCalls calls_;
};

}  // namespace platform
