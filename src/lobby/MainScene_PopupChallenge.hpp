#pragma once
// The two challenge entry popups (time attack: four difficulties; daily dungeons: gold,
// materials, equipment) and their reward information popups.
//
// Starting a run spends one of today's entries, saves {ENERGY, PROGRESS} and, once the server
// confirmed, writes the run parameters and loads "LoadingScene". Only one start is in flight at a
// time: further taps start nothing until the save is refused (the entry is given back) or the
// scene changes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/GameDataDefine.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

class MainScene_ItemSlot_Common;

// ---- reward information

// Time attack: the goal time and the rewards of each grade of one difficulty.
class MainScene_PopupChallengeRewardInfo : public platform::Component {
  public:
    static constexpr int kGrades = 4;
    platform::Ref<platform::Text> _textTitle;
    std::vector<platform::Ref<platform::Text>> _listGoalTime;  // index grade - 1
    std::array<std::vector<platform::Ref<MainScene_ItemSlot_Common>>, kGrades> _listRewardRank;  // grades 1 to 4

    void OnEnable() override;
    void OnDisable() override;
    void SetData(int32_t iDiff, int32_t iStage, const std::string& strTitle);
    void BtnExit();

    // "mm:ss.ff" of whole seconds; the hours are dropped as the goal times never reach one.
    static std::string FormatGoalTime(int32_t iSeconds);
};

// Scene records of a challenge information screen's reward icons (an icon and its value text);
// the screens above read their rewards from the tables, nothing reads these.
struct MainScene_RewardInfoIcon {
    platform::Ref<platform::Image> _imgIcon;
    std::string _strValue;
};
class MainScene_PopupChallengeInfo : public platform::Component {
  public:
    std::vector<MainScene_RewardInfoIcon> _listRewardRank0, _listRewardRank1, _listRewardRank2, _listRewardRank3;
};
class MainScene_PopupChallengeSlot : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Image>> _listReward;
    std::vector<std::string> _listRewardValue;
};

// One level of one daily dungeon: its title and reward cells, filled once.
class MainScene_PopupChallengeRewardInfo_DailyDungeonSlot : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtTitle;
    platform::Ref<platform::GameObject> _transItemSlotParent;
    std::string _itemSlotPref = "MainScene_ItemSlot_Common";  // template by name
    std::vector<platform::Ref<MainScene_ItemSlot_Common>> _listItemSlot;
    bool _bFilled = false;

    void SetData(const std::vector<RewardListData>& listReward, int32_t iLevel);
};

// Daily dungeons: one entry per level of the chosen dungeon.
class MainScene_PopupChallengeRewardInfo_DailyDungeon : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtTitle;
    platform::Ref<platform::GameObject> _transSlotParent;
    std::string _slotPref = "MainScene_PopupChallengeRewardInfo_DailyDungeonSlot";  // template by name
    std::array<std::vector<platform::Ref<MainScene_PopupChallengeRewardInfo_DailyDungeonSlot>>, 3> _listSlot;
    bool _bBuilt = false;

    void SetData(int32_t iBtn);
    void BtnExit();
};

// ---- entry popups

class MainScene_PopupChallenge_TimeAttack : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> _listSelectedEffect;  // index difficulty - 1
    std::vector<platform::Ref<platform::Text>> _listDiff;                  // index difficulty - 1
    platform::Ref<MainScene_PopupChallengeRewardInfo> _popupInfo;
    platform::Ref<platform::Text> _textLimitChallengCount;
    platform::Ref<platform::Text> _textMapNo;
    int32_t _iDiffLv = 1;
    // A start is on its way (saving, or the scene is loading).
    bool _bPlay = false;

    void OnEnable() override;
    void OnDisable() override;
    void SetData();
    void BtnTimeAttack(int32_t iDiff);
    void BtnInfo(int32_t iDiff);
    void BtnPlay();
    void BtnExit();
    void SaveFinish(bool bResult);
    void SaveFinishAction_Play(bool bResult);
    // A refused entry save: the entry comes back and the start can be tapped again.
    void GiveBack();
};

class MainScene_PopupChallenge_DailyDungeon : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> _listSelectedEffect;  // index button - 1
    std::vector<platform::Ref<platform::Text>> _listDiff;
    platform::Ref<MainScene_PopupChallengeRewardInfo_DailyDungeon> _popupInfo;
    platform::Ref<platform::Text> _textLimitChallengCount;
    ChallengeMode _eChallengeType = ChallengeMode::GOLD;
    int32_t _iDiffLv = 1;
    bool _bPlay = false;

    void OnEnable() override;
    void OnDisable() override;
    void SetData();
    void BtnDiff(int32_t iBtn);
    void BtnInfo(int32_t iBtn);
    void BtnPlay();
    void BtnExit();
    void SaveFinish(bool bResult);
    void SaveFinishAction_Play(bool bResult);
    // A refused entry save: the entry comes back and the start can be tapped again.
    void GiveBack();
};

// The popups the registry opens (dim background, show, SetData).
void OpenChallengeTimeAttack();
void OpenChallengeDaily();

}  // namespace qm
