#pragma once
// What the lobby answers while it lives: the account model's calls into the lobby (top bar,
// badges, the limit warning and the reward list through the lobby's registry) on top of the
// online layer's phone services, and the server transport's calls into the scene (back key,
// browser), so the transport keeps a host once the title is gone. MainSceneManager installs both
// when the lobby is created and puts the previous ones back when it goes.
#include "online/ServerHost.hpp"
#include "online/services/OnlineAccountServices.hpp"

namespace qm {

class LobbyAccountServices : public OnlineAccountServices {
  public:
    using OnlineAccountServices::OnlineAccountServices;

    bool MainSceneExists() override;
    void SetTopGold(int64_t iGold) override;
    void SetTopCash(int64_t iCash) override;
    void SetTopStamina(int32_t iCurrent, int32_t iMax) override;
    void NewCheckIndividual(int32_t iIndex) override;
    bool LobbyPopupManagerExists() override;
    void PopupOpen_LimitWarningPopup(int32_t iType, const std::vector<int32_t>& listCode) override;
    void PopupOpen_RewardList(const std::vector<RewardListData>& listReward) override;
};

class LobbyServerHost : public ServerHost {
  public:
    explicit LobbyServerHost(platform::World* world = nullptr) : world_(world) {}
    void StopBack() override;
    void StartBack() override;
    void OpenURL(const std::string& url) override;

  private:
    platform::World* world_;
};

}  // namespace qm
