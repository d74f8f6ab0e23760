#pragma once
// The four device records: the run in progress and the lobby selections (owned by the account
// model), the device settings and the app data (owned by the save store). Each is the JSON of its
// record in one file of the persistent folder, rewritten whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/RelicTemper.hpp"
#include "progress/InGameData.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

inline constexpr std::string_view kFileLocalBattle = "save_local_battle.sav";
inline constexpr std::string_view kFileLocalSettings = "save_local_settings.sav";
inline constexpr std::string_view kFileLocalEtc = "save_local_etc.sav";
inline constexpr std::string_view kFileLocalAppData = "save_local_appdata.sav";

// The scene texts the user is told when the device refuses to write the run file (the run is then
// kept in the account, and no run starts until the file can be written), and when Start waits for
// the last run's settlement.
inline constexpr std::string_view kTextKeyFilesNotWritten = "scene_files_not_written";
inline constexpr std::string_view kTextKeyRunStillSaving = "scene_run_still_saving";

// The highest run number: PROGRESS's last settled run and the run file's number stay within it
// (a value beyond refuses the part or the file), and no run starts once it is reached.
inline constexpr int32_t kLastRunNo = 2'000'000'000;

// The run in progress; _iAfootChapter 0 means none.
struct SaveLocalData_Battle {
    int32_t _iCharacterHP = 0;
    int32_t _iAfootChapter = 0;
    int32_t _iAfootStage = 0;
    int32_t _iAcquireExp = 0;
    int32_t _iAcquireGold = 0;
    int32_t _iAcquireCash = 0;
    int32_t _iUsedGold = 0;
    int32_t _iUsedCash = 0;
    float _fRelicExp = 0;
    int32_t _iRelicSelectCount = 0;
    std::vector<RelicTemper> _listAcquireRelic;
    std::vector<RelicTemper> _listUsedRelic;
    std::vector<EquipPtr> _listAcquireEquip;
    std::vector<MatPtr> _listAcquireMat;
    bool _bRevivePopup = false;
    bool _bRevive_Chance = false;
    bool _bRevive_Chance_Relic = false;
    std::vector<int32_t> _listStageList;
    int32_t _iMode = 0;  // GameMode of the run
    float _fSkillGage = 0;
    float _fVeteranKiller = 0;
    float _fVeteranSniper = 0;
    int32_t _iPlayTime_Achieve = 0;
    int32_t _iKillNormal_Achieve = 0;
    int32_t _iKillSpecial_Achieve = 0;
    int32_t _iKillBoss_Achieve = 0;
    int32_t _iKillNormal_Season = 0;
    int32_t _iKillBoss_Season = 0;
    std::vector<int32_t> _listUnlockSlimeNo;
    // The run's number (PROGRESS's last settled run + 1 at its start; 0 in files written before
    // runs were numbered) and whether it ended (written before its end-of-run save).
    int32_t _iRunNo = 0;
    bool _bRunOver = false;
};

// The lobby selections.
struct SaveLocalData_Etc {
    bool _bPopupShopNew_Weekly = false;
    bool _bPopupShopNew_Limit = false;
    int32_t _iPopupShopGroupNo_Limit = 0;
    int32_t _iSelectedChapter = 0;
    int32_t _iSelectedChapter_Hell = 0;
    std::vector<EquipPtr> _listNewEquip;  // the very entries of the inventory, not yet seen
    int32_t _iMode = 0;
    std::vector<int32_t> _listLocalPush;
};

// Device settings; 1 on, 0 off.
struct SaveLocalData_Settings {
    int32_t _iOption_HighEffect = 0;
    int32_t _iOption_Shadow = 0;
    int32_t _iOption_Resolution = 0;  // 1 full, 0 half
    int32_t _iOption_Sound_Bg = 0;
    int32_t _iOption_Sound_FX = 0;
    int32_t _iOption_CameraShake = 1;  // on already when a record is made
    std::string _strOption_Language;   // a Language_Type name
};

// App state. The part versions are kept here in memory only; the file never holds them.
struct SaveLocalData_AppData {
    bool _bIntroCheck = false;
    std::string _strPlatformType;  // "1" guest, "2" Google, "3" Apple
    std::string _strPlatformID;
    std::vector<std::string> _listNotifyGameOn;
    std::vector<SaveGameDataInfo> _listGameDataInfo;
};

}  // namespace qm
