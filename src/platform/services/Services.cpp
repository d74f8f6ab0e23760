#include "platform/services/Services.hpp"

#include "platform/io/Device.hpp"
#include "platform/render/Screen.hpp"

namespace platform {

Services::Services(World& world)
    : world_(world),
      worker_(std::make_shared<ServiceWorker>()),
      identity_(std::make_shared<HeadlessIdentity>(worker_)),
      ads_(std::make_shared<HeadlessAdNetwork>(worker_)),
      push_(std::make_shared<HeadlessPushMessaging>(worker_)),
      notifications_(std::make_shared<HeadlessLocalNotifications>()),
      analytics_(std::make_shared<HeadlessAnalytics>()),
      apps_(std::make_shared<HeadlessSystemApps>()),
      webViews_(std::make_shared<HeadlessWebViews>()) {}

Services::~Services() {
    // The worker's jobs reach into the services: stop it before any of them goes.
    worker_->Shutdown();
}

Rect Services::SafeArea() const { return world_.Get<Screen>().safeArea(); }
void Services::SetSleepTimeout(int value) { world_.Get<Screen>().SetSleepTimeout(value); }
Device& Services::device() { return world_.Get<Device>(); }
void Services::Quit() { world_.Quit(); }

void Services::OnPhase(Phase phase) {
    if (phase != Phase::FrameStart) return;
    // What the services were asked during the last frame is answered now, before this frame's
    // game code runs: never during a frame, where load would decide which frame sees it.
    worker_->WaitIdle();
    webViews_->Pump();
}

}  // namespace platform
