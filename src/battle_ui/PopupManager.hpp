#pragma once
// Seam until the battle popups are built: each popup is recorded and traced; the finish
// popup does what the results popups do once filled (credit the run, end it), so a run can end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "platform/core/Component.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

class PopupManager : public platform::Component {
  public:
    static inline platform::Ref<PopupManager> _this;
    // Also the back key's base action of the battle (the pause popup).
    void Awake() override {
        _this = this;
        BackBtnManager::_openPause = [] {
            if (_this) _this->PopupPause();
        };
    }
    void OnDestroy() override {
        if (_this.get() != this) return;
        _this.reset();
        BackBtnManager::_openPause = nullptr;
    }
    bool _bPopupCanvas = false;
    bool _bPopupCanvasNpc = false;
    int32_t _iPauseCount = 0;
    int32_t _iRelicSelectCount = 0;
    int32_t _iStartRewardCount = 0;
    int32_t _iStartRewardTimeAttackCount = 0;
    std::vector<bool> _listFinish;  // bClear of each finish popup
    // Start-reward popups: the completion waits here until a test or the run takes the reward.
    std::function<void()> _actionStartReward;
    // The revive offer, kept until a test or the run answers it.
    std::function<void(bool)> _actionRevive;
    int32_t _iReviveCount = 0;
    bool _bReviveAd = false;
    int32_t _iFinishCount = 0;
    bool _bFinishClear = false;

    void Init() { _bPopupCanvas = _bPopupCanvasNpc = false; }
    bool IsUsePopupCanvas() const { return _bPopupCanvas; }
    bool IsUsePopupCanvasNpc() const { return _bPopupCanvasNpc; }
    void PopupPause() {
        ++_iPauseCount;
        battle::Trace(world(), "popup: pause");
    }
    void PopupRelicSelect() {
        ++_iRelicSelectCount;
        battle::Trace(world(), "popup: relic choice");
    }
    void PopupStartReward(std::function<void()> actionFinish) {
        ++_iStartRewardCount;
        battle::Trace(world(), "popup: start reward (seam: taken at once)");
        if (actionFinish) actionFinish();
    }
    void PopupStartRewardTimeAttack(std::function<void()> actionFinish) {
        ++_iStartRewardTimeAttackCount;
        battle::Trace(world(), "popup: time-attack start reward (seam: taken at once)");
        if (actionFinish) actionFinish();
        if (GameInfoManager::_this) GameInfoManager::_this->PlayTime();
    }
    void PopupRevive(std::function<void(bool)> action, bool bAd) {
        _actionRevive = std::move(action);
        _bReviveAd = bAd;
        ++_iReviveCount;
        battle::Trace(world(), "popup: revive");
    }
    void PopupLimitWarning(int32_t /*iTitleType*/, const std::vector<int32_t>& /*types*/) {}
    // Defined with the run's end (needs GameManager and GameInfoManager).
    void PopupFinish(bool bClear);
    // NPC popups: the offer is kept and the popup closes at once, as its exit would.
    std::vector<const StoreRewardData*> _listNpcStoreOffer;
    std::vector<const RelicData*> _listNpcRelicOffer;  // relic A, relic B (or the tomb raider's relic)
    int32_t _iNpcTombLevel = 0;
    int32_t _iNpcAdCount = 0;
    void PopupNPC_Store(std::vector<const StoreRewardData*> data) {
        _listNpcStoreOffer = std::move(data);
        battle::Trace(world(), "popup: npc store (seam: closed at once)");
        CloseNpcPopup();
    }
    void PopupNPC_Devil(const RelicData* dataA, const RelicData* dataB) {
        _listNpcRelicOffer = {dataA, dataB};
        battle::Trace(world(), "popup: npc devil (seam: closed at once)");
        CloseNpcPopup();
    }
    void PopupNPC_Doctor(const RelicData* dataA, const RelicData* dataB) {
        _listNpcRelicOffer = {dataA, dataB};
        battle::Trace(world(), "popup: npc doctor (seam: closed at once)");
        CloseNpcPopup();
    }
    void PopupNPC_TombRaider(const RelicData* data, int32_t iCount) {
        _listNpcRelicOffer = {data};
        _iNpcTombLevel = iCount;
        battle::Trace(world(), "popup: npc tomb raider (seam: closed at once)");
        CloseNpcPopup();
    }
    void PopupNPC_Ad();
    // The NPC popups' exit: the NPC leaves, then the ad offer or the open gate.
    void CloseNpcPopup();
    // The results popup's exit, pressed as soon as it can leave (once the save is confirmed).
    void Update() override;

  private:
    bool finishOpen_ = false;
};

}  // namespace qm

#include "battle/CharacterManager.hpp"
#include "battle/StageManager.hpp"
#include "progress/GameDataManager.hpp"

inline void qm::PopupManager::PopupNPC_Ad() {
    ++_iNpcAdCount;
    battle::Trace(world(), "popup: npc ad offer (seam: declined at once; the gate opens)");
    if (StageManager::_this) StageManager::_this->GateOn();
}

inline void qm::PopupManager::CloseNpcPopup() {
    CharacterManager* npcs = CharacterManager::_this.get();
    if (npcs) npcs->DisableNpc();
    const GameDataManager* account = GameDataManager::_this.get();
    const auto progress = account ? account->GetSaveGameData_Progress() : nullptr;
    StageManager* stages = StageManager::_this.get();
    if (npcs && stages && progress && progress->_iStageFinishAd > 0 && npcs->EnableAd(stages->_iChapterNum)) return;
    if (stages) stages->GateOn();
}
