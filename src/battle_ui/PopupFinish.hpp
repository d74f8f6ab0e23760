#pragma once
// The run results popups: PopupFinish (normal and hell), PopupFinish_Daily (daily dungeons) and
// PopupFinish_TimeAttack. Each shows the outcome, hands the run's gains to the account, starts
// the end-of-run save, fills the account level bar in real time and leaves for the lobby once
// the save is confirmed. If the save is refused for good, the exit offers a retry and a return
// to the lobby; the run-in-progress file stays until a save confirms.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

// A reward slot drawn by a layer above the battle (the lobby's item slot).
class RewardSlotView : public platform::Component {
  public:
    virtual void SetData(const RewardListData& data) = 0;
};

// The level bar and its 1.5 s real-time fill, shared by the three popups.
class PopupFinishBase : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtLv;
    platform::Ref<platform::Image> _imgExpBar;
    platform::Ref<platform::GameObject> _rectContent;  // drop slots
    std::string _scrBtn = "PopupFinish_Item";          // template of one drop slot
    float _fOriWidthUserXp = 0;
    std::vector<std::string> _listDropSlot;  // what each drop slot made shows ("equip 1001 bg_slot_class_2")
    // Shown while the end-of-run save stands refused: a retry and a return to the lobby.
    platform::Ref<platform::GameObject> _goSaveRefused;

    void SetExpBar(int32_t iLevel, int64_t iCurrent, int64_t iMax);
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Exit() = 0;
    // Sends the refused end-of-run save again.
    void RetrySave();
    // Leaves without a confirmed save: the run-in-progress file stays for the lobby to settle.
    void ReturnLobby();

  protected:
    // Reads the bar, draws the start state and returns (level, total, level XP).
    void StartExpBar();
    void StartAcquireExp();
    void AddDropList();
    bool ExitReady();
    void PlayEnd(bool bClear);

    struct ExpFill {
        bool running = false;
        int32_t iLv = 0;
        int64_t iExpSum = 0;
        int64_t iMaxXp = 0;
        float fTest = 1;
        float fTime = 1.5f;
        float fTmp = 0;
        float fExpSum = 0;
        int32_t iAddExp = 0;
        bool started = false;
    } fill_;

  private:
    void DrawAt(int64_t total);
};

class PopupFinish : public PopupFinishBase {
  public:
    platform::Ref<platform::GameObject> _goTitle, _goResult, _goHellMode, _goRelicUnlock;
    platform::Ref<platform::Text> _txtChapter, _txtStage, _txtGoldAmount, _txtCashAmount;
    bool _bClear = false;
    bool _bUnlockRelicPopup = false;

    void SetData(bool bClear);
    void Exit() override;
    // The reward list of what a storage limit refused during the run.
    static std::vector<RewardListData> ThrowOutList();
};

class PopupFinish_Daily : public PopupFinishBase {
  public:
    std::vector<platform::Ref<RewardSlotView>> _listSlot;
    std::array<platform::Ref<platform::GameObject>, 2> _goResult;
    platform::Ref<platform::Text> _txtTitle, _txtDifficulty;

    void SetData(bool bClear, int32_t iDiffLv);
    void Exit() override;
};

class PopupFinish_TimeAttack : public PopupFinishBase {
  public:
    std::vector<platform::Ref<RewardSlotView>> _listSlot;
    std::array<platform::Ref<platform::GameObject>, 2> _goResult;
    platform::Ref<platform::Text> _txtDifficulty, _txtClearTime, _txtRank, _txtGoal, _txtRankMsg, _txtGoldAmount;
    std::array<std::string, 5> _strRankMsg{"local0117", "local0118", "local0119", "local0120", "local0121"};
    std::array<std::string, 5> _strRank{"", "C", "B", "A", "S"};
    std::array<std::array<int, 3>, 5> _colorRank{
        {{255, 255, 255}, {212, 157, 85}, {209, 204, 221}, {255, 201, 0}, {224, 0, 255}}};
    int32_t _iGrade = 0;  // the grade earned, 0 for none

    void SetData(bool bClear, int32_t iDiffLv, int32_t iStageNo);
    void Exit() override;
};

}  // namespace qm
