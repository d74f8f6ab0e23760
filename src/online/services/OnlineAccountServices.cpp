/*
 * Forwards account calls to whatever is alive at the moment of the call. Ads and reminders go
 * through their managers and are skipped when the manager is absent, while screen calls look up a
 * World first and have their own answer for having none.
 */
#include "online/services/OnlineAccountServices.hpp"

#include "online/ServerDefine.hpp"
#include "online/services/AdXManager.hpp"
#include "online/services/PushManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"

namespace qm {

// Resolved anew on each call, so an object built without a World follows the one now running. The
// result can be null.
platform::World* OnlineAccountServices::World() const { return world_ ? world_ : platform::World::current(); }

void OnlineAccountServices::LoadRewardedAd_ADX() {
    if (auto* adx = AdXManager::_this()) adx->LoadRewardedAd_ADX();
}

void OnlineAccountServices::AllPush_Local() {
    if (auto* push = PushManager::_this.get()) push->AllPush_Local();
}

int32_t OnlineAccountServices::RecommendedPersonCount() { return ServerDefine::_gRecommendedPersonCount; }

int32_t OnlineAccountServices::ScreenWidth() {
    platform::World* w = World();
    // With no World the base class supplies the size.
    return w ? w->Get<platform::Screen>().width() : AccountServices::ScreenWidth();
}

int32_t OnlineAccountServices::ScreenHeight() {
    platform::World* w = World();
    return w ? w->Get<platform::Screen>().height() : AccountServices::ScreenHeight();
}

void OnlineAccountServices::SetResolution(int32_t iWidth, int32_t iHeight, bool bFullScreen) {
    if (platform::World* w = World()) w->Get<platform::Screen>().SetResolution(iWidth, iHeight, bFullScreen);
}

}  // namespace qm
