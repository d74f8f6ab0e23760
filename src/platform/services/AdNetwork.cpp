/*
 * Plays rewarded ads from scripts: a load, or a show of a loaded ad, takes the next queued outcome
 * or a default, and the matching events are posted to the ServiceWorker. The network's mutex
 * guards the queues and lists, and each ad's own mutex guards its flags. Event handlers run with
 * neither held, so they may call back into the ad. Ads hold a plain reference to the network,
 * which must therefore outlive them and their posted tasks.
 */
#include "platform/services/AdNetwork.hpp"

#include <fmt/format.h>

#include "platform/services/ServiceWorker.hpp"

namespace platform {

// One rewarded-video object. Its state is read by the game's thread and written by the
// worker, so every field sits behind the object's mutex; events are sent from the worker.
class HeadlessAdNetwork::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(HeadlessAdNetwork& net, std::string unit, RewardedAdEvents events)
        : net_(net), unit_(std::move(unit)), events_(std::move(events)) {}

    void Load() override {
        net_.calls_.Add(fmt::format("Load {}", unit_));
        // The outcome is taken at the call, so scripts match the order of Load calls and not the
        // order in which the worker runs.
        AdLoadScript script = net_.NextLoad();
        if (script.kind == AdLoadScript::Held) {
            std::lock_guard lock(net_.mutex_);
            // Held weakly, so a waiting load does not keep its ad alive; FinishHeldLoads skips ads
            // that are gone.
            net_.held_.push_back(weak_from_this());
            return;
        }
        Complete(script);
    }

    void Complete(AdLoadScript script) {
        // The task owns a reference, so the ad lives until its events are sent. This needs an ad
        // owned by a shared_ptr, as CreateRewardedAd makes it.
        auto self = shared_from_this();
        net_.worker_->Post([self, script] {
            // Tested when the task runs, not when it is posted, so a Destroy in between silences
            // the events.
            if (self->destroyed()) return;
            if (script.kind == AdLoadScript::FailsToLoad) {
                self->Set(false);
                if (self->events_.onFailedToLoad) self->events_.onFailedToLoad(script.errorCode);
            } else {
                // Set before the event, so a handler that asks IsLoaded, or calls Show at once,
                // finds the ad ready.
                self->Set(true);
                if (self->events_.onLoaded) self->events_.onLoaded();
            }
        });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(mutex_);
        return loaded_ && !destroyed_;
    }

    void Show() override {
        net_.calls_.Add(fmt::format("Show {}", unit_));
        bool ready = IsLoaded();
        // A show without a loaded ad fails without using up a scripted outcome, which stays for
        // the next real show.
        AdShowScript script = ready ? net_.NextShow() : AdShowScript::FailToShow;
        {
            std::lock_guard lock(mutex_);
            loaded_ = false;  // an ad is shown once
        }
        auto self = shared_from_this();
        if (script == AdShowScript::FailToShow) {
            net_.worker_->Post([self] {
                if (!self->destroyed() && self->events_.onFailedToShow) self->events_.onFailedToShow();
            });
            return;
        }
        // One task sends the events in a fixed order: shown, then the reward if scripted, then
        // closed.
        net_.worker_->Post([self, script] {
            if (self->destroyed()) return;
            auto& e = self->events_;
            if (e.onShown) e.onShown();
            if (script == AdShowScript::CloseWithReward && e.onEarnedReward) e.onEarnedReward();
            if (e.onClosed) e.onClosed();
        });
        if (script == AdShowScript::CloseThenLateReward) {
            // The network's reward event can trail its close; it is sent even if the object is
            // destroyed by then, as a real network may.
            std::lock_guard lock(net_.mutex_);
            // Waits here until DeliverLateRewards. The stored function owns the ad, which keeps
            // its handlers alive even if the game lets go of it.
            net_.lateRewards_.push_back([self] {
                if (self->events_.onEarnedReward) self->events_.onEarnedReward();
            });
        }
    }

    void Destroy() override {
        net_.calls_.Add(fmt::format("Destroy {}", unit_));
        // Only marks the ad; its memory goes when the last owner does.
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        loaded_ = false;
    }

    bool destroyed() const {
        std::lock_guard lock(mutex_);
        return destroyed_;
    }

private:
    void Set(bool loaded) {
        std::lock_guard lock(mutex_);
        loaded_ = loaded;
    }

    HeadlessAdNetwork& net_;
    std::string unit_;
    RewardedAdEvents events_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

HeadlessAdNetwork::HeadlessAdNetwork(std::shared_ptr<ServiceWorker> worker) : worker_(std::move(worker)) {}
HeadlessAdNetwork::~HeadlessAdNetwork() = default;

void HeadlessAdNetwork::ScriptLoad(AdLoadScript script) {
    std::lock_guard lock(mutex_);
    loads_.push_back(script);
}
void HeadlessAdNetwork::ScriptShow(AdShowScript script) {
    std::lock_guard lock(mutex_);
    shows_.push_back(script);
}

AdLoadScript HeadlessAdNetwork::NextLoad() {
    std::lock_guard lock(mutex_);
    if (loads_.empty()) return AdLoadScript::Load();
    AdLoadScript s = loads_.front();
    loads_.pop_front();
    return s;
}
AdShowScript HeadlessAdNetwork::NextShow() {
    std::lock_guard lock(mutex_);
    if (shows_.empty()) return AdShowScript::CloseWithReward;
    AdShowScript s = shows_.front();
    shows_.pop_front();
    return s;
}

void HeadlessAdNetwork::FinishHeldLoads(AdLoadScript outcome) {
    // A Held outcome counts as a successful load, so these loads do not stay waiting.
    if (outcome.kind == AdLoadScript::Held) outcome = AdLoadScript::Load();
    std::vector<std::weak_ptr<Ad>> held;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and completed outside it. A load held in the meantime lands
        // in the emptied list and waits for the next call.
        held.swap(held_);
    }
    for (auto& w : held)
        if (auto ad = w.lock()) ad->Complete(outcome);
}

void HeadlessAdNetwork::DeliverLateRewards() {
    std::vector<std::function<void()>> late;
    {
        std::lock_guard lock(mutex_);
        late.swap(lateRewards_);
    }
    // Posted to the worker, so late rewards take the same route as the other events.
    for (auto& fn : late) worker_->Post(std::move(fn));
}

int HeadlessAdNetwork::adsAlive() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& w : ads_)
        if (auto ad = w.lock(); ad && !ad->destroyed()) ++n;
    return n;
}

void HeadlessAdNetwork::Initialize(const std::string& appId, int consentMode,
                                   std::function<void(const std::string&)> onConsentCompleted) {
    // The log records only whether an application id was given, not the id itself.
    calls_.Add(fmt::format("Initialize app={} consent={}", appId.empty() ? "none" : "set", consentMode));
    worker_->Post([cb = std::move(onConsentCompleted)] {
        // The answer is the same for every consent mode, and it comes through the worker, not
        // within the call.
        if (cb) cb("not required");
    });
}

std::shared_ptr<RewardedAd> HeadlessAdNetwork::CreateRewardedAd(const std::string& unitId, RewardedAdEvents events) {
    calls_.Add(fmt::format("CreateRewardedAd {}", unitId));
    auto ad = std::make_shared<Ad>(*this, unitId, std::move(events));
    ++created_;
    std::lock_guard lock(mutex_);
    // Listed weakly for adsAlive, so the list does not prolong an ad's life; adsCreated uses its
    // own counter and never goes down.
    ads_.push_back(ad);
    return ad;
}

}  // namespace platform
