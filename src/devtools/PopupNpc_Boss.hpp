#pragma once
// Battle popups that nothing in the running game opens: the relic notice (PopupDescription) and
// the boss reward cards (PopupNpc_Boss), where the player turns one of several face-down cards
// and may be offered a second; leaving credits the turned cards to the run, opens the exit gate
// and writes the run in progress. Leaving happens once: the back key during the 1.3 s after a
// card is turned no longer leads to a second grant, gate or save.
#include <functional>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace platform {
class Animator;
}

namespace qm {

struct RelicData;

class PopupDescription : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goReward;
    platform::Ref<platform::Image> _imgRelicIcon;
    platform::Ref<platform::Text> _txtRelicDesc, _txtRelicName;
    platform::Ref<platform::Animator> _anim;

    void AddData(const RelicData& data);
    void SetData(const RelicData& data);
    void PlayFinish();
};

class PopupNpc_Boss_Btn : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goOpenEffect, _goFront, _goRelic, _goWealth;
    platform::Ref<platform::Image> _imgReward_Relic, _imgReward;
    platform::Ref<platform::Text> _txtReward;

    void SetData(const BossRewardData& data);
    void EnableOpenEffect();
    bool IsTurned() const { return _goFront && !_goFront->activeSelf(); }
};

class PopupNpc_Boss_OneMore : public platform::Component {
public:
    std::function<void()> _actionYes, _actionNo, _actionOk;

    void SetAction(std::function<void()> actionYes, std::function<void()> actionNo);
    void Ad();
    void Exit();
};

class PopupNpc_Boss : public platform::Component {
public:
    static constexpr float kTurnDelay = 1.3f;

    platform::Ref<platform::Animator> _anim;
    std::vector<platform::Ref<PopupNpc_Boss_Btn>> _listBtn;
    platform::Ref<PopupNpc_Boss_OneMore> _scrOneMorePopup;
    int32_t _iOneMoreCount = 0;
    bool _bOnce = false;
    bool _bSecond = false;
    bool _bClick = false;
    BossRewardData _selectedData;
    BossRewardData _selectedDataMore;

    PopupNpc_Boss();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CancelInvoke(); }

    void SetData(const std::vector<BossRewardData>& rewardDatas, const BossRewardData& selectedData,
                 const BossRewardData& selectedDataMore);
    void FinishAnim();
    void Click(int iIndex);
    void Exit();

    // Whether this filling has been left already (Exit ran).
    bool IsExited() const { return exited_; }

private:
    void OpenOneMorePopup();
    void CloseOneMorePopup();
    void OneMoreAcquireYes();
    void OneMoreAcquireNo();
    bool QuestionShown() const;
    void Grant(const BossRewardData& data);
    bool exited_ = false;
};

}  // namespace qm
