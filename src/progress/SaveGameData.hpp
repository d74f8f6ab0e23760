#pragma once
// The ten save parts kept on the game server, their entries, the upload item of one part and the
// part version entry. Plain records; their JSON form (SaveRecordJson.hpp) is the field list in
// declaration order. An absent list and an empty one are the same here: both are written as an
// empty array, and every completion rule treats them alike.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct SaveGameData_Normal {
    int64_t _iGold = 0;
    int64_t _iGold_Purchase = 0;  // total gold received through reward type 12
    int64_t _iCash = 0;
    int64_t _iCash_Purchase = 0;  // total cash received through reward type 22
};

struct SaveGameData_Energy {
    int32_t _iEnergy = 0;
    std::string _strUseEnergyTime;
    int32_t _iPurchaseEnergyAd = 0;  // energy purchases by ad left today
};

struct SaveGameData_Equip_Info {
    std::string _strNo;
    int32_t _iGroup = 0;
    int32_t _iClass = 0;
    int32_t _iLv = 0;
    int32_t _iEquipPart = 0;
    bool _bUse = false;
    int32_t _iLeftRight = 0;
};

struct SaveGameData_Mat_Info {
    std::string _strNo;
    int32_t _iCount = 0;
    bool _bNew = false;
};

struct SaveGameData_Inven {
    std::vector<SaveGameData_Equip_Info> _listSaveData_Equip;  // in the order of acquisition
    std::vector<SaveGameData_Mat_Info> _listSaveData_Mat;      // one entry per material number
};

struct SaveGameData_Character_Info {
    std::string _strNo;
    bool _bUse = false;
    int32_t _iLv = 0;
};

struct SaveGameData_Character {
    int32_t _iSelectedCharNo = 0;  // carried unchanged; the character in use is the entry with _bUse
    std::vector<SaveGameData_Character_Info> _listChar;
};

struct SaveGameData_Log_Book {
    int32_t _iNo = 0;
    int32_t _iState = 0;  // 1 unlocked, 3 reward taken
};

struct SaveGameData_Progress {
    int32_t _iFinalClearChapter = 0;
    int32_t _iFinalClearStage = 0;
    int32_t _iFinalClearChapter_Hell = 0;
    int32_t _iFinalClearStage_Hell = 0;
    std::string _strLastLoginTime;
    int32_t _iReviveAd = 0;
    int32_t _iStageFinishAd = 0;
    int32_t _iChallenge_TimeAttackCount = 0;
    int32_t _iChallenge_DailyDungeon = 0;
    std::vector<int32_t> _listTutorial;  // entry t - 1 for tutorial type t: -1 not done, 1 done
    std::vector<SaveGameData_Log_Book> _listSlimeLogBook;
    int32_t _iReviewState = 0;  // 0 not answered, 1 accepted, 2 declined
    std::string _strReviewLastRequestTime;
    // The number of the last run whose takings this account holds (sent with the takings).
    int32_t _iLastSettledRun = 0;
};

struct SaveGameData_AchievementState {
    int32_t _iNo = 0;
    int32_t _iState = 0;  // 0 goal not met, 1 goal met, 3 reward taken
};

struct SaveGameData_Achievement {
    int32_t _iKillCount_Normal_Achieve = 0;
    int32_t _iKillCount_Special_Achieve = 0;
    int32_t _iKillCount_Boss_Achieve = 0;
    int32_t _iEquipment_ForgeCount = 0;
    int32_t _iEquipment_DismantleCount = 0;
    int32_t _iEquipment_UpgradeCount = 0;
    int32_t _iCharacterLvUpCount = 0;
    int32_t _iShowAdCount = 0;
    int32_t _iTimeAttackClearCount = 0;
    int32_t _iDailyDungeonClearCount = 0;
    std::vector<int64_t> _listChapterClear_Time_S_Achieve;  // per normal chapter, seconds; -1 none
    std::vector<int32_t> _listChapterClear_Stage_Achieve;
    std::vector<int32_t> _listChapterClear_Stage_Achieve_Hell;
    std::vector<int32_t> _listAcquiredRewardNo_Achieve;
    std::vector<SaveGameData_AchievementState> _listAchevementState;
};

struct SaveGameData_UserLevel {
    int32_t _iUserLv = 0;
    int64_t _iUserExp = 0;
    std::vector<int32_t> _listCommonStatLv;  // one per talent row, in table order
};

struct SaveGameData_TimeReward {
    int32_t _iTimeRaward_TimeCount = 0;
    int32_t _iTimeReward_Gold = 0;
    int32_t _iTimeReward_Sapphire = 0;
    std::string _strTimeRewardTime;
    std::vector<SaveGameData_Mat_Info> _listTimeReward_EquipMat;
};

struct SaveGameData_QuestSeason {
    int32_t _iSeason = 0;
    int32_t _iKillCount_Normal_Season = 0;
    int32_t _iKillCount_Boss_Season = 0;
    int32_t _iKillCount_Special_Season = 0;
    std::vector<int32_t> _listAcquireRewardTier_Free_Season;
    std::vector<int32_t> _listAcquireRewardTier_Battle_Season;
};

struct ShopProductTimeLimitData {
    std::string _strProductNo;
    std::string _strStartTime;
};

struct SaveGameData_Purchase {
    int32_t _iNormalAdTimeCount = 0;
    std::string _strPurchaseEquipNormalAdTime;
    std::string _strPurchaseEquipSpecialAdTime;
    std::vector<ShopProductTimeLimitData> _listShopProductTimeLimitData;
    std::vector<std::string> _listPurchaseOneChancePackage;
    std::vector<std::string> _listPurchasePopupShopList_Limit;
    std::vector<std::string> _listPurchasePopupShopList_Daily;
    std::vector<std::string> _listPurchasePopupShopList_Weekly;
    std::vector<std::string> _listPurchasePopupShopList_First;
    bool _bFirstPurchase = false;
    std::string _strProductPurchase_DailyTime;
    std::string _strProductPurchase_WeeklyTime;
    std::string _strProductPurchase_Limit;  // number of the last limited sale seen; "-1" none
};

// One upload item: the part number in decimal and the part's JSON.
struct SetGameDataInfo2 {
    std::string type;
    std::string data;

    friend bool operator==(const SetGameDataInfo2&, const SetGameDataInfo2&) = default;
};

// A part's version as last reported by the server; held in memory only.
struct SaveGameDataInfo {
    int32_t _iSaveType = 0;
    double _dSaveVersion = 0;
};

}  // namespace qm
