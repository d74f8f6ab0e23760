/*
 * Models the phone's notifications as one list, sent_, guarded by a mutex. Sending on a registered
 * channel appends a scheduled entry, Deliver marks the due ones delivered, and cancelling removes
 * entries by status. Time moves only through Deliver, so nothing becomes delivered without that
 * call. Initialize just sets a flag that the other operations do not check.
 */
#include "platform/services/LocalNotifications.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace platform {

std::vector<HeadlessLocalNotifications::Sent> HeadlessLocalNotifications::notifications() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void HeadlessLocalNotifications::Deliver(const DateTime& now) {
    std::lock_guard lock(mutex_);
    // Not-less-than makes the bound inclusive: a fire time of 10:00 is delivered when now is
    // exactly 10:00. Delivered entries are left as they are.
    for (auto& s : sent_)
        if (s.status == NotificationStatus::Scheduled && !(now < s.notification.fireTime))
            s.status = NotificationStatus::Delivered;
}

bool HeadlessLocalNotifications::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void HeadlessLocalNotifications::Initialize() {
    calls_.Add("Initialize");
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

std::optional<NotificationChannel> HeadlessLocalNotifications::GetChannel(const std::string& id) const {
    std::lock_guard lock(mutex_);
    for (const auto& c : channels_)
        if (c.id == id) return c;
    return std::nullopt;
}

// Registering an existing id replaces that channel in place, which keeps ids unique for
// GetChannel.
void HeadlessLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    calls_.Add(fmt::format("RegisterChannel {}", channel.id));
    std::lock_guard lock(mutex_);
    for (auto& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    channels_.push_back(channel);
}

int HeadlessLocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    // Recorded before the channel check, so rejected sends show up in the calls too.
    calls_.Add(fmt::format("SendNotification {} {} at {}", channelId, notification.title,
                           notification.fireTime.ToString()));
    std::lock_guard lock(mutex_);
    bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
    // A rejected send uses up no id; the first accepted one gets 1.
    if (!known) return -1;
    Sent s;
    s.id = nextId_++;
    s.channelId = channelId;
    s.notification = notification;
    sent_.push_back(s);
    return s.id;
}

// Scheduled entries stay and can still be delivered later.
void HeadlessLocalNotifications::CancelAllDisplayedNotifications() {
    calls_.Add("CancelAllDisplayedNotifications");
    std::lock_guard lock(mutex_);
    std::erase_if(sent_, [](const Sent& s) { return s.status == NotificationStatus::Delivered; });
}

void HeadlessLocalNotifications::CancelAllNotifications() {
    calls_.Add("CancelAllNotifications");
    std::lock_guard lock(mutex_);
    sent_.clear();
}

void HeadlessLocalNotifications::CancelAllScheduledNotifications() {
    calls_.Add("CancelAllScheduledNotifications");
    std::lock_guard lock(mutex_);
    std::erase_if(sent_, [](const Sent& s) { return s.status == NotificationStatus::Scheduled; });
}

NotificationStatus HeadlessLocalNotifications::CheckScheduledNotificationStatus(int id) const {
    std::lock_guard lock(mutex_);
    for (const auto& s : sent_)
        if (s.id == id) return s.status;
    // Covers ids never issued, the -1 of a rejected send and notifications since cancelled.
    return NotificationStatus::Unknown;
}

}  // namespace platform
