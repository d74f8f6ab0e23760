#include "online/services/OnlineAccountServices.hpp"

#include "online/services/AdXManager.hpp"
#include "online/services/PushManager.hpp"

namespace qm {

void OnlineAccountServices::LoadRewardedAd_ADX() {
    if (auto* adx = AdXManager::_this()) adx->LoadRewardedAd_ADX();
}

void OnlineAccountServices::AllPush_Local() {
    if (auto* push = PushManager::_this.get()) push->AllPush_Local();
}

}  // namespace qm
