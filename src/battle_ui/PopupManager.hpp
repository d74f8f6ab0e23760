#pragma once
// PopupManager: the registry of the battle's popups under its two canvases (the popup canvas
// for what interrupts play, the NPC canvas for the offers between rooms). It shows a canvas,
// fills and shows the popup asked for and returns; each popup closes itself and its canvas.
// The limit warning and the message popup touch neither canvas.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/RewardRows.hpp"

namespace qm {

class PopupNormal;
class PopupPause;
class Popup_LimitWarning;
class PopupFinish;
class PopupFinish_Daily;
class PopupFinish_TimeAttack;
class PopupRevive;
class PopupRelicInfomation;
class PopupRelicDescription;
struct RelicData;
class PopupStartReward;
class PopupStartReward_TimeAttack;
class PopupNpc_Ad;
class PopupNpc_Devil;
class PopupNpc_Store;
class PopupNpc_Tomb_Raider;

class PopupManager : public platform::Component {
  public:
    static inline platform::Ref<PopupManager> _this;
    // Also the back key's base action of the battle (the pause popup).
    void Awake() override;
    void OnDestroy() override;

    platform::Ref<platform::GameObject> _goPopupCanvas;
    platform::Ref<platform::GameObject> _goPopupCanvas_Npc;
    platform::Ref<PopupNormal> _scrPoupNormal;
    platform::Ref<qm::PopupPause> _scrPopupPause;
    platform::Ref<qm::PopupFinish> _scrPopupFinish;
    platform::Ref<PopupFinish_TimeAttack> _scrPopupFinish_TimeAttack;
    platform::Ref<PopupFinish_Daily> _scrPopupFinish_Daily;
    platform::Ref<Popup_LimitWarning> _scrPopupLimitWarning;
    platform::Ref<qm::PopupRevive> _scrPopupRevive;
    platform::Ref<qm::PopupStartReward> _scrPopupStartReward;
    platform::Ref<qm::PopupStartReward_TimeAttack> _scrPopupStartReward_TimeAttack;
    platform::Ref<PopupRelicInfomation> _scrRelicInfomation;
    platform::Ref<PopupRelicDescription> _scrPopupRelicDesc;
    bool _bAlreadyUsePopupCanvas = false;

    // Without a scene-bound canvas (bare test scenes) the canvases are these marks.
    bool _bPopupCanvas = false;
    bool _bPopupCanvasNpc = false;

    // Counts of the openings (for tests and tools).
    int32_t _iPauseCount = 0;
    int32_t _iRelicSelectCount = 0;
    int32_t _iStartRewardCount = 0;
    int32_t _iStartRewardTimeAttackCount = 0;
    std::vector<bool> _listFinish;  // bClear of each results popup
    int32_t _iFinishCount = 0;
    bool _bFinishClear = false;
    // The revive offer's callback and whether the ad was offered.
    std::function<void(bool)> _actionRevive;
    int32_t _iReviveCount = 0;
    bool _bReviveAd = false;
    std::function<void()> _actionStartReward;

    void Init();
    bool IsUsePopupCanvas() const;
    bool IsUsePopupCanvasNpc() const;
    void EnablePopupCanvas();
    void DisablePopupCanvas();
    void EnablePopupCanvasNpc();
    void DisablePopupCanvasNpc();
    void PopupPause();
    void PopupRelicSelect();
    void PopupStartReward(std::function<void()> actionFinish);
    void PopupStartRewardTimeAttack(std::function<void()> actionFinish);
    void PopupRevive(std::function<void(bool)> action, bool bAd);
    void PopupLimitWarning(int32_t iTitleType, const std::vector<int32_t>& types);
    void PopupOk(const std::string& strTitle, const std::string& strText, std::function<void()> actionOk,
                 const std::string& strOk = "");
    void PopupYesNo(const std::string& strTitle, const std::string& strText, std::function<void()> actionYes,
                    std::function<void()> actionNo, const std::string& strYes = "", const std::string& strNo = "");
    void PopupFinish(bool bClear);
    // One owned relic's information (from the pause popup's list), and the description overlay.
    void PopupRelicInfo(const RelicData& data);
    void PopupRelicDesc(const std::string& strRelicDesc, bool bActive);

    // NPC popups on the NPC canvas. The last offer is kept (for tests and tools); without the
    // popup object (bare scenes) the offer closes at once, as its exit would.
    platform::Ref<PopupNpc_Store> _scrPopupNpc_Store;
    platform::Ref<PopupNpc_Devil> _scrPopupNpc_Devil;
    platform::Ref<PopupNpc_Devil> _scrPopupNpc_Doctor;
    platform::Ref<PopupNpc_Tomb_Raider> _scrPopupNpc_TombRaider;
    platform::Ref<PopupNpc_Ad> _scrPopupNpc_Ad;
    std::vector<const StoreRewardData*> _listNpcStoreOffer;
    std::vector<const RelicData*> _listNpcRelicOffer;  // relic A, relic B (or the tomb raider's relic)
    int32_t _iNpcTombLevel = 0;
    int32_t _iNpcAdCount = 0;
    void PopupNPC_Store(std::vector<const StoreRewardData*> data);
    void PopupNPC_Devil(const RelicData* dataA, const RelicData* dataB);
    void PopupNPC_Doctor(const RelicData* dataA, const RelicData* dataB);
    void PopupNPC_TombRaider(const RelicData* data, int32_t iCount);
    void PopupNPC_Ad();
    // The NPC popups' exit: the NPC leaves, then the ad offer or the open gate.
    void CloseNpcPopup();
    // After an NPC popup closed: the ad NPC by chance while the day's allowance lasts, otherwise
    // the room's exit gate opens.
    void OpenAdOrGate();
    // The exit of the store, devil, doctor and tomb raider popups, in this order: the stick
    // restarts, the NPCs leave, the popup and the NPC canvas hide, then OpenAdOrGate.
    void LeaveNpcPopup(platform::GameObject* popup);
    // The relic-acquire effect flying to the player.
    static void PlayAcquireRelicEffect();

    // Stopping and restarting the on-screen stick around a popup that takes the screen.
    static void StopJoyStick();
    static void RestartJoyStick();

    // A bare scene without results popups leaves for the lobby once the save is confirmed.
    void Update() override;

  private:
    bool bareFinish_ = false;
};

}  // namespace qm
