/*
 * Connects push messaging and local reminders to the game. Start launches the dependency check,
 * whose callback sets a flag in the shared inbox; Update sees the flag, subscribes, and later
 * drains the tokens the subscription delivers, starting one upload coroutine per token. Reminders
 * take a separate path: Awake copies the push table, and AllPush_Local turns its rows into
 * notifications on the channel that CreateChannel registered.
 */
#include "online/services/PushManager.hpp"

#include <mutex>

#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/ServicesSettings.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

// Shared by the service callbacks and Update; both fields are touched under the mutex. PushManager
// owns it, and callbacks hold it weakly so they cannot extend its life.
struct PushInbox {
    std::mutex mutex;
    std::vector<std::string> tokens;  // received, not yet handed to the scheduler
    bool subscribe = false;           // the dependency check said available
};

PushManager::PushManager() : inbox_(std::make_shared<PushInbox>()) {}
PushManager::~PushManager() = default;

void PushManager::Awake() {
    _this = this;
    // Must be set before Start, because CreateChannel looks up and registers the channel by this
    // id.
    _strChannel = world().Get<ServicesSettings>().push_channel;
    if (JsonDataManager::_this) {
        // Without tables the list stays empty and AllPush_Local schedules nothing.
        if (const auto& tables = JsonDataManager::_this->GetJsonData()) _listPushData = tables->listPushData;
    }
    DeleteBadge();
}

void PushManager::Start() { Init(); }

void PushManager::Init() {
    StartPushService();
    CreateChannel();
}

void PushManager::OnDestroy() {
    // Teardown may find no Services module, so this looks it up without requiring it; the ids are
    // reset either way.
    if (auto* services = world().FindModule<platform::Services>()) {
        if (tokenSubscription_) services->push().Unsubscribe(tokenSubscription_);
        if (messageSubscription_) services->push().Unsubscribe(messageSubscription_);
    }
    tokenSubscription_ = messageSubscription_ = 0;
    // Clears the shared pointer if it still names this object, so a replacement that has already
    // run Awake is left alone.
    if (_this.get() == this) _this = nullptr;
}

void PushManager::StartPushService() {
    std::weak_ptr<PushInbox> weak = inbox_;
    world().Get<platform::Services>().push().CheckAndFixDependencies([weak](platform::DependencyStatus status) {
        auto box = weak.lock();
        if (!box) return;
        if (status != platform::DependencyStatus::Available) {
            FunctionManager::LogError("Could not resolve all push messaging dependencies");
            return;
        }
        std::lock_guard lock(box->mutex);
        // The subscription itself is left to Update, which keeps tokenSubscription_ and
        // messageSubscription_ on the main thread.
        box->subscribe = true;
    });
}

void PushManager::Update() {
    std::vector<std::string> tokens;
    bool subscribe = false;
    {
        std::lock_guard lock(inbox_->mutex);
        // Swapping empties the inbox in one short step, so the lock is not held while
        // subscriptions and coroutines start below.
        tokens.swap(inbox_->tokens);
        subscribe = std::exchange(inbox_->subscribe, false);
    }
    // A zero id means not subscribed. The test stops a second successful dependency check from
    // subscribing twice.
    if (subscribe && !tokenSubscription_) {
        auto& push = world().Get<platform::Services>().push();
        std::weak_ptr<PushInbox> weak = inbox_;
        tokenSubscription_ = push.SubscribeTokenReceived([weak](const std::string& token) {
            // The token is an identifier: it goes to no log.
            if (auto box = weak.lock()) {
                std::lock_guard lock(box->mutex);
                box->tokens.push_back(token);
            }
        });
        messageSubscription_ = push.SubscribeMessageReceived([](const platform::PushMessage& message) {
            FunctionManager::LogFormat("Received a new message from: {0}", message.from);
        });
    }
    for (auto& token : tokens) {
        // With several tokens in one frame PushId ends as the last one, though each token still
        // gets its upload.
        PushId = token;
        if (AppPlayManager::_this && CoroutineManager::_this)
            CoroutineManager::_this->StartUpdateCoroutine(IEPushInfo(token));
    }
}

// Takes the token by value because the coroutine can wait many frames for the user id, long after
// Update's local list is gone.
platform::Routine PushManager::IEPushInfo(std::string strToken) {
    while (ServerDefine::_gUserId.empty()) co_yield nullptr;
    // Looked up again after the wait, since the manager that was present at the start may have
    // been destroyed meanwhile.
    if (AppPlayManager::_this) AppPlayManager::_this->Send_PushInfo(strToken, ServerDefine::GetPushType());
}

// Cancels scheduled notifications as well as displayed ones, so reminders left by the previous
// quit do not fire during play or pile up beside the next set.
void PushManager::DeleteBadge() {
    auto& n = world().Get<platform::Services>().notifications();
    n.CancelAllDisplayedNotifications();
    n.CancelAllNotifications();
    n.CancelAllScheduledNotifications();
}

void PushManager::CreateChannel() {
    auto& n = world().Get<platform::Services>().notifications();
    n.Initialize();
    // A channel already registered under this id is left untouched; the name and description from
    // the settings are used just for a first registration.
    if (n.GetChannel(_strChannel)) return;
    const auto& settings = world().Get<ServicesSettings>();
    platform::NotificationChannel c;
    c.id = _strChannel;
    c.name = settings.push_channel_name;
    c.description = settings.push_channel_description;
    c.importance = 4;
    c.canBypassDnd = true;
    c.canShowBadge = true;
    c.enableLights = false;
    c.enableVibration = false;
    c.lockScreenVisibility = 0;
    n.RegisterChannel(c);
}

// Walks the push table and schedules one notification per row. The energy row fires when energy
// will be full; other rows fire a fixed delay after this call.
void PushManager::AllPush_Local() {
    if (FunctionManager::_dateTimeServer == platform::DateTime{}) return;  // no LOGIN in this run
    auto* gdm = GameDataManager::_this.get();
    for (const auto& row : _listPushData) {
        platform::DateTime fire;
        if (row.No == static_cast<int32_t>(PushChannel::LOCAL_ENERGY)) {
            if (!gdm) continue;
            const auto& energy = gdm->_inGameData_Energy;
            // Full energy needs no reminder, and skipping it keeps the difference below positive.
            if (energy._iEnergy >= gdm->_iMaxEnergy) continue;
            auto used = FunctionManager::ChangeStringToDateTime(energy._strUseEnergyTime);
            if (!used) continue;  // no regeneration stamp: nothing to announce
            // Counts from the stored stamp, not from now. With a maximum of 30, 12 left and 600 s
            // per point, the reminder fires 18 * 600 = 10800 s, or 3 hours, after the stamp.
            fire = used->AddSeconds(static_cast<double>(gdm->_iMaxEnergy - energy._iEnergy) * gdm->_iEnergyRegenTime);
        } else {
            // A row with Seconds 86400 fires one day after this call.
            fire = FunctionManager::GetCurruntDateTime().AddSeconds(static_cast<double>(row.Seconds));
        }
        CreateNotification(static_cast<PushChannel>(row.No), fire, row.GetLocalText_Title(), row.GetLocalText_Text());
    }
}

void PushManager::CreateNotification(PushChannel /*eType*/, const platform::DateTime& date,
                                     const std::string& strTitle, const std::string& strText) {
    platform::LocalNotification n;
    n.title = strTitle;
    n.text = strText;
    n.smallIcon = world().Get<ServicesSettings>().push_small_icon;
    n.fireTime = date;
    n.number = 0;
    n.autoCancel = true;
    world().Get<platform::Services>().notifications().SendNotification(n, _strChannel);
}

}  // namespace qm
