#pragma once
// While the lobby lives, the account's calls into the screen reach the lobby: the top bar, the
// new-item badges, the storage-limit warning and the list of what was received. Without it a
// grant in the lobby would show nothing and a full storage would refuse without a word.
#include "online/services/OnlineAccountServices.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class MainScene_AccountServices : public OnlineAccountServices {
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

// Installs the lobby's services on the account for the lobby's lifetime, then puts back what was
// there.
class MainScene_AccountServicesHolder : public platform::Component {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    MainScene_AccountServices services_;
    AccountServices* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace qm
