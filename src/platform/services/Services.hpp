#pragma once
// The World's outside services, one module (world.Get<Services>()). Each is an interface
// whose default is the headless implementation; tests and the player script outcomes through
// the headless accessors. Completions of the identity, ad and push services arrive on the
// module's worker thread, as on a phone, delivered at the start of the frame after the call
// (the frame waits for them); web view callbacks arrive at the start of a frame.
#include <memory>

#include "platform/core/Math.hpp"
#include "platform/core/World.hpp"
#include "platform/services/AdNetwork.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/IdentityService.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/PushMessaging.hpp"
#include "platform/services/ServiceWorker.hpp"
#include "platform/services/SystemApps.hpp"
#include "platform/services/WebViews.hpp"

namespace platform {

class Device;

class Services : public WorldSystem {
public:
    explicit Services(World& world);
    ~Services() override;

    IdentityService& identity() { return *identity_; }
    GoogleSignInService& googleSignIn() { return *identity_; }
    // The platform's native Apple sign-in, or none (the headless platform offers none unless
    // a test turns it on).
    NativeAppleSignIn* nativeAppleSignIn() { return nativeApple_ ? identity_.get() : nullptr; }
    void SetNativeAppleSignIn(bool offered) { nativeApple_ = offered; }
    AdNetwork& ads() { return *ads_; }
    PushMessaging& push() { return *push_; }
    LocalNotifications& notifications() { return *notifications_; }
    Analytics& analytics() { return *analytics_; }
    SystemApps& apps() { return *apps_; }
    WebViewFactory& webViews() { return *webViews_; }

    // The screen's safe area in pixels; the sleep time-out (Screen::kNeverSleep ...).
    Rect SafeArea() const;
    void SetSleepTimeout(int value);
    Device& device();
    void Quit();

    // ---- headless handles for scripting and checks
    HeadlessIdentity& headlessIdentity() { return *identity_; }
    HeadlessAdNetwork& headlessAds() { return *ads_; }
    HeadlessPushMessaging& headlessPush() { return *push_; }
    HeadlessLocalNotifications& headlessNotifications() { return *notifications_; }
    HeadlessAnalytics& headlessAnalytics() { return *analytics_; }
    HeadlessSystemApps& headlessApps() { return *apps_; }
    HeadlessWebViews& headlessWebViews() { return *webViews_; }
    ServiceWorker& worker() { return *worker_; }
    // Delivers everything posted so far on the worker and blocks until it has run (each frame's
    // start does it too).
    void WaitForWorker() { worker_->WaitIdle(); }

    void OnPhase(Phase phase) override;

    SystemOrder order() const override { return SystemOrder::Services; }
    std::uint32_t phases() const override { return PhaseBit(Phase::FrameStart); }

private:
    World& world_;
    std::shared_ptr<ServiceWorker> worker_;
    std::shared_ptr<HeadlessIdentity> identity_;
    std::shared_ptr<HeadlessAdNetwork> ads_;
    std::shared_ptr<HeadlessPushMessaging> push_;
    std::shared_ptr<HeadlessLocalNotifications> notifications_;
    std::shared_ptr<HeadlessAnalytics> analytics_;
    std::shared_ptr<HeadlessSystemApps> apps_;
    std::shared_ptr<HeadlessWebViews> webViews_;
    bool nativeApple_ = false;
};

}  // namespace platform
