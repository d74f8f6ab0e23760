#pragma once
// The account model's calls into the phone services and the screen: the first rewarded-ad load
// when the account is built, the reminders scheduled when the app quits, the screen's size and
// its render resolution, and the server's count of players this account invited. The lobby
// derives from it for its top bar; whoever builds the account installs it with
// GameDataManager::SetServices.
#include "progress/AccountServices.hpp"

namespace platform {
class World;
}

namespace qm {

class OnlineAccountServices : public AccountServices {
public:
    // The World whose screen is read; none: the World running now.
    explicit OnlineAccountServices(platform::World* world = nullptr) : world_(world) {}

    void LoadRewardedAd_ADX() override;
    void AllPush_Local() override;
    int32_t RecommendedPersonCount() override;
    int32_t ScreenWidth() override;
    int32_t ScreenHeight() override;
    void SetResolution(int32_t iWidth, int32_t iHeight, bool bFullScreen) override;

private:
    platform::World* World() const;
    platform::World* world_;
};

}  // namespace qm
