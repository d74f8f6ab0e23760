#pragma once
// The JSON form of every save record: one object, the fields as keys in declaration order, every
// field written. Reading keeps the initial value of a missing key and ignores unknown keys. The
// field lists below are the stored format: fields are only ever added, never renamed or moved.
//
// Include this only where records are read or written; the record headers stay free of JSON.
//
// ReadRecord also checks the ranges a record's readers rely on: a value no writer of this app
// makes (a damaged or edited file, a damaged server part) refuses the record like text that does
// not parse, with the field named in the reason.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/Json.hpp"
#include "progress/InGameData.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"

namespace qm {

// Shared entries (inventory items, materials, characters) are written as their record. An entry
// that is null in the text makes the text unreadable rather than putting a hole in a list.
template <typename BasicJsonType, typename T,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const std::shared_ptr<T>& p) {
    if (p)
        to_json(j, *p);
    else
        j = nullptr;
}
template <typename BasicJsonType, typename T,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, std::shared_ptr<T>& p) {
    auto value = std::make_shared<T>();
    from_json(j, *value);
    p = std::move(value);
}

// ---- entries and mirrors' entries
QM_JSON_RECORD(InGameData_Equip_Info, _strNo, _iGroup, _iClass, _iLv, _iEquipPart, _bUse, _iLeftRight)
QM_JSON_RECORD(InGameData_Mat_Info, _strNo, _iCount, _bNew)
QM_JSON_RECORD(InGameData_Character_Info, _strNo, _bUse, _iLv)

// ---- the ten server parts
QM_JSON_RECORD(SaveGameData_Normal, _iGold, _iGold_Purchase, _iCash, _iCash_Purchase)
QM_JSON_RECORD(SaveGameData_Energy, _iEnergy, _strUseEnergyTime, _iPurchaseEnergyAd)
QM_JSON_RECORD(SaveGameData_Equip_Info, _strNo, _iGroup, _iClass, _iLv, _iEquipPart, _bUse, _iLeftRight)
QM_JSON_RECORD(SaveGameData_Mat_Info, _strNo, _iCount, _bNew)
QM_JSON_RECORD(SaveGameData_Inven, _listSaveData_Equip, _listSaveData_Mat)
QM_JSON_RECORD(SaveGameData_Character_Info, _strNo, _bUse, _iLv)
QM_JSON_RECORD(SaveGameData_Character, _iSelectedCharNo, _listChar)
QM_JSON_RECORD(SaveGameData_Log_Book, _iNo, _iState)
QM_JSON_RECORD(SaveGameData_Progress, _iFinalClearChapter, _iFinalClearStage, _iFinalClearChapter_Hell,
               _iFinalClearStage_Hell, _strLastLoginTime, _iReviveAd, _iStageFinishAd, _iChallenge_TimeAttackCount,
               _iChallenge_DailyDungeon, _listTutorial, _listSlimeLogBook, _iReviewState, _strReviewLastRequestTime,
               _iLastSettledRun)
QM_JSON_RECORD(SaveGameData_AchievementState, _iNo, _iState)
QM_JSON_RECORD(SaveGameData_Achievement, _iKillCount_Normal_Achieve, _iKillCount_Special_Achieve,
               _iKillCount_Boss_Achieve, _iEquipment_ForgeCount, _iEquipment_DismantleCount, _iEquipment_UpgradeCount,
               _iCharacterLvUpCount, _iShowAdCount, _iTimeAttackClearCount, _iDailyDungeonClearCount,
               _listChapterClear_Time_S_Achieve, _listChapterClear_Stage_Achieve, _listChapterClear_Stage_Achieve_Hell,
               _listAcquiredRewardNo_Achieve, _listAchevementState)
QM_JSON_RECORD(SaveGameData_UserLevel, _iUserLv, _iUserExp, _listCommonStatLv)
QM_JSON_RECORD(SaveGameData_TimeReward, _iTimeRaward_TimeCount, _iTimeReward_Gold, _iTimeReward_Sapphire,
               _strTimeRewardTime, _listTimeReward_EquipMat)
QM_JSON_RECORD(SaveGameData_QuestSeason, _iSeason, _iKillCount_Normal_Season, _iKillCount_Boss_Season,
               _iKillCount_Special_Season, _listAcquireRewardTier_Free_Season, _listAcquireRewardTier_Battle_Season)
QM_JSON_RECORD(ShopProductTimeLimitData, _strProductNo, _strStartTime)
QM_JSON_RECORD(SaveGameData_Purchase, _iNormalAdTimeCount, _strPurchaseEquipNormalAdTime, _strPurchaseEquipSpecialAdTime,
               _listShopProductTimeLimitData, _listPurchaseOneChancePackage, _listPurchasePopupShopList_Limit,
               _listPurchasePopupShopList_Daily, _listPurchasePopupShopList_Weekly, _listPurchasePopupShopList_First,
               _bFirstPurchase, _strProductPurchase_DailyTime, _strProductPurchase_WeeklyTime, _strProductPurchase_Limit)
QM_JSON_RECORD(SetGameDataInfo2, type, data)

// ---- the four device files
QM_JSON_RECORD(SaveLocalData_Battle, _iCharacterHP, _iAfootChapter, _iAfootStage, _iAcquireExp, _iAcquireGold,
               _iAcquireCash, _iUsedGold, _iUsedCash, _fRelicExp, _iRelicSelectCount, _listAcquireRelic, _listUsedRelic,
               _listAcquireEquip, _listAcquireMat, _bRevivePopup, _bRevive_Chance, _bRevive_Chance_Relic, _listStageList,
               _iMode, _fSkillGage, _fVeteranKiller, _fVeteranSniper, _iPlayTime_Achieve, _iKillNormal_Achieve,
               _iKillSpecial_Achieve, _iKillBoss_Achieve, _iKillNormal_Season, _iKillBoss_Season, _listUnlockSlimeNo,
               _iRunNo, _bRunOver)
QM_JSON_RECORD(SaveLocalData_Etc, _bPopupShopNew_Weekly, _bPopupShopNew_Limit, _iPopupShopGroupNo_Limit,
               _iSelectedChapter, _iSelectedChapter_Hell, _listNewEquip, _iMode, _listLocalPush)
QM_JSON_RECORD(SaveLocalData_Settings, _iOption_HighEffect, _iOption_Shadow, _iOption_Resolution, _iOption_Sound_Bg,
               _iOption_Sound_FX, _iOption_CameraShake, _strOption_Language)
// _listGameDataInfo is left out on purpose: the part versions live for one run of the app only.
QM_JSON_RECORD(SaveLocalData_AppData, _bIntroCheck, _strPlatformType, _strPlatformID, _listNotifyGameOn)

// ---- ranges
template <typename T>
bool CheckRecord(const T&, std::string*) {
    return true;
}

namespace record_check {
inline bool Fail(std::string* why, std::string_view field, long long value, std::string_view range) {
    if (why) *why = std::string(field) + " " + std::to_string(value) + " is out of range (" + std::string(range) + ")";
    return false;
}
}  // namespace record_check

inline bool CheckRecord(const SaveGameData_Progress& r, std::string* why) {
    if (r._iLastSettledRun < 0 || r._iLastSettledRun > kLastRunNo)
        return record_check::Fail(why, "_iLastSettledRun", r._iLastSettledRun, "0 to " + std::to_string(kLastRunNo));
    return true;
}

// The run file's counters are gains and counts of one run; its signed spending adjustments
// (_iUsedGold, _iUsedCash) may be any value, their sums saturate where they are credited. The
// chapter and room are checked against the level by the lobby, which drops a run that does not
// fit; entries without a table row are dropped by the account model, which has the tables.
inline bool CheckRecord(const SaveLocalData_Battle& r, std::string* why) {
    const std::pair<const char*, int32_t> counts[] = {
        {"_iAcquireExp", r._iAcquireExp},
        {"_iAcquireGold", r._iAcquireGold},
        {"_iAcquireCash", r._iAcquireCash},
        {"_iRelicSelectCount", r._iRelicSelectCount},
        {"_iPlayTime_Achieve", r._iPlayTime_Achieve},
        {"_iKillNormal_Achieve", r._iKillNormal_Achieve},
        {"_iKillSpecial_Achieve", r._iKillSpecial_Achieve},
        {"_iKillBoss_Achieve", r._iKillBoss_Achieve},
        {"_iKillNormal_Season", r._iKillNormal_Season},
        {"_iKillBoss_Season", r._iKillBoss_Season}};
    for (const auto& [field, value] : counts)
        if (value < 0) return record_check::Fail(why, field, value, "0 or more");
    // A credited run's number becomes PROGRESS's, so it keeps to PROGRESS's range.
    if (r._iRunNo < 0 || r._iRunNo > kLastRunNo)
        return record_check::Fail(why, "_iRunNo", r._iRunNo, "0 to " + std::to_string(kLastRunNo));
    const std::pair<const char*, float> gauges[] = {{"_fRelicExp", r._fRelicExp},
                                                    {"_fSkillGage", r._fSkillGage},
                                                    {"_fVeteranKiller", r._fVeteranKiller},
                                                    {"_fVeteranSniper", r._fVeteranSniper}};
    for (const auto& [field, value] : gauges)
        if (!std::isfinite(value)) {
            if (why) *why = std::string(field) + " is not a finite number";
            return false;
        }
    for (int32_t no : r._listUnlockSlimeNo)
        if (no < 1) return record_check::Fail(why, "_listUnlockSlimeNo entry", no, "1 or more");
    for (const auto& m : r._listAcquireMat)
        if (m && m->_iCount < 1) return record_check::Fail(why, "_listAcquireMat _iCount", m->_iCount, "1 or more");
    return true;
}

// Parses one record and checks its ranges; `out` is untouched when either fails.
template <typename T>
bool ReadRecord(std::string_view text, T& out, std::string* error) {
    T value{};
    if (!platform::FromJsonText(text, value, error) || !CheckRecord(value, error)) return false;
    out = std::move(value);
    return true;
}

}  // namespace qm
