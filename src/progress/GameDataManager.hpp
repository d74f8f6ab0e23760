#pragma once
// GameDataManager: the account model. It holds the account's settings (caps, start values, daily
// allowances, unlock chapters, regeneration times), the ten save parts it shares with the save
// store, the runtime mirrors of six of them, the run-in-progress and lobby device records, and
// the table lists it reads. InitData builds it once per sign-in; every change is made in memory
// and saved by its caller.
//
// Index: settings and fields; creation and start-up; lookups and mode properties; tutorials;
// wallet; energy; inventory; characters; account level; rewards and storage limits; daily
// rollover; upload items and saving; device files.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"
#include "progress/AccountServices.hpp"
#include "progress/BattleRunServices.hpp"
#include "progress/InGameData.hpp"
#include "progress/RewardListData.hpp"
#include "progress/SaveDataType.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"


namespace qm {

struct ChapterData;
struct CoeData;
struct JsonData_Total;
struct UserLvData;

class GameDataManager : public Manager<GameDataManager> {
public:
    // ---- settings (the scene may change them before InitData)
    int32_t _iReviveAd = 5;
    int32_t _iStageFinishAd = 5;
    int32_t _iPurchaseEnergyAd = 5;
    int32_t _iStartEnergy = 5;
    int32_t _iMaxEnergy = 5;
    int32_t _iStartCoin = 3000;
    int32_t _iStartJewel = 300;
    int32_t _iTimeAttack = 2;
    int32_t _iDailyDungeon = 3;
    int32_t _iLimitEnergy = 99;
    int64_t _lLimitCoin = 99'999'999;
    int32_t _iLimitJewel = 999'999;
    int32_t _iLimitEquip = 999;
    int32_t _iLimitMat_Upgrade = 9999;
    int32_t _iLimitMat_Water43001 = 999;
    int32_t _iLimitMat_NormalKey43002 = 999;
    int32_t _iLimitMat_GoldKey43003 = 999;
    int32_t _iLimitMat_Saphire43004 = 9999;
    int32_t _iUnlock_Condition_Telant = 2;
    int32_t _iUnlock_Condition_Hell = 4;
    int32_t _iUnlock_Condition_TimeAttack = 5;
    int32_t _iNormalBoxRegenTime = 86400;
    int32_t _iSpecialBoxRegenTime = 259200;
    int32_t _iEnergyRegenTime = 2400;
    std::vector<int32_t> _listNormalBoxRegenTime;

    // ---- working fields
    // Material number to cap, in the order of the limit-warning codes 4 to 12.
    std::vector<std::pair<std::string, int32_t>> _dicLimit;
    std::shared_ptr<SaveLocalData_Battle> _saveLocalData_Battle;
    std::shared_ptr<SaveLocalData_Etc> _saveLocalData_Etc;
    std::span<const CoeData> _listCoeData;
    std::vector<ChapterData> _listChapterData;  // the open chapters of the table set
    std::span<const UserLvData> _listUserLvData;

    // Reward bookkeeping: what the latest grant's random picks created. A grant's list and
    // completion live only with its own upload (RewardGrant below), so a confirmation can never
    // show or complete another grant.
    std::vector<MatPtr> _listBeforeRewardList_Mat;
    std::vector<EquipPtr> _listBeforeRewardList_Equip;
    std::vector<std::string> _listBeforeRewardList_Character;
    // A run's settlement is sent and not yet confirmed (set by the lobby's start-up).
    bool _bSettlementPending = false;
    // Granted in battle, shown when the lobby opens.
    std::vector<RewardListData> _listReservationAquireReward;

    InGameData_Normal _inGameData_Normal;
    InGameData_Energy _inGameData_Energy;
    InGameData_Inven _inGameDataInven;
    InGameData_Character _inGameDataCharacter;
    InGameData_TimeReward _inGameDataTimeReward;
    InGameData_UserLevel _inGameDataUserLevel;

    // The same objects as the save store's, taken in InitData.
    std::shared_ptr<SaveGameData_Normal> _saveGameDataNormal;
    std::shared_ptr<SaveGameData_Energy> _saveGameDataEnergy;
    std::shared_ptr<SaveGameData_Inven> _saveGameDataInven;
    std::shared_ptr<SaveGameData_Character> _saveGameDataCharacter;
    std::shared_ptr<SaveGameData_Progress> _saveGameDataProgress;
    std::shared_ptr<SaveGameData_Achievement> _saveGameDataAcheivement;
    std::shared_ptr<SaveGameData_UserLevel> _saveGameDataUserLevel;
    std::shared_ptr<SaveGameData_TimeReward> _saveGameDataTimeReward;
    std::shared_ptr<SaveGameData_QuestSeason> _saveGameDataQuestSeason;
    std::shared_ptr<SaveGameData_Purchase> _saveGameDataPurchase;

    GameDataManager();
    ~GameDataManager() override;

    // ---- creation and start-up
    // Stores _this, takes the table lists (its own copy of the open chapters), builds
    // _dicLimit from the settings as they are now, and answers the lookups' account questions.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    // Takes the lists from a table set and builds _dicLimit (what Awake does with the table
    // manager's set).
    void Init(std::shared_ptr<const JsonData_Total> tables);

    // Builds the account after the last download of a sign-in; the caps and clamps are applied
    // and every part is uploaded once. Does nothing and returns false when a download of this
    // sign-in failed or there is no save store.
    bool InitData();

    void SetServices(AccountServices* services) { services_ = services; }
    // The table set the lists come from (never null after creation).
    const std::shared_ptr<const JsonData_Total>& Tables() const { return tables_; }

    // ---- lookups (first row in table order; null for none)
    const ChapterData* GetChapterData(int32_t iNo, int32_t iMode) const;
    std::vector<const ChapterData*> GetChapterDataList(int32_t iMode) const;
    int32_t GetOpenedFinalChapterIndex(int32_t iMode) const;
    // A selected chapter of the etc file brought within 1 to the account's reachable chapter (warned).
    void KeepSelectedChapter(int32_t& chapter, int32_t iMode, int32_t finalClear, const char* name) const;
    const CoeData* GetCoeData(int32_t iNo) const;
    float GetCoeDataValue(int32_t iNo) const;
    // The cap of a material number; none when it has no entry.
    std::optional<int32_t> GetLimit(const std::string& strNo) const;

    // ---- properties that follow GameDataDefine::_eGameMode
    int32_t GetSelectedChapterNo() const;
    void SetSelectedChapterNo(int32_t v);
    int32_t GetFinalClearChapterNo() const;
    void SetFinalClearChapterNo(int32_t v);
    int32_t GetFinalClearStageNo() const;
    void SetFinalClearStageNo(int32_t v);
    // Null outside normal and hell.
    std::vector<int32_t>* GetAchievementClearChapterList() const;
    void SetAchievementClearChapterList(std::vector<int32_t> list);

    // ---- tutorials
    bool IsTutorial(TUTORIAL_TYPE eType) const;
    // Marks the step done and uploads PROGRESS.
    void ClearTutorial(TUTORIAL_TYPE eType);
    // Marks the step done in memory only; the caller uploads PROGRESS with the save the step
    // belongs to. False when the step has no entry.
    bool MarkTutorial(TUTORIAL_TYPE eType);

    // ---- accessors
    InGameData_Normal& GetInGameData_Normal() { return _inGameData_Normal; }
    InGameData_Energy& GetInGameData_Energy() { return _inGameData_Energy; }
    InGameData_Inven& GetInGameData_Inven() { return _inGameDataInven; }
    InGameData_Character& GetInGameData_Character() { return _inGameDataCharacter; }
    InGameData_TimeReward& GetInGameData_TimeReward() { return _inGameDataTimeReward; }
    InGameData_UserLevel& GetSaveGameData_UserLevel() { return _inGameDataUserLevel; }
    std::shared_ptr<SaveGameData_Progress> GetSaveGameData_Progress() const { return _saveGameDataProgress; }
    std::shared_ptr<SaveGameData_Achievement> GetSaveGameData_Achievement() const { return _saveGameDataAcheivement; }
    std::shared_ptr<SaveGameData_QuestSeason> GetSaveGameData_QuestSeason() const { return _saveGameDataQuestSeason; }
    std::shared_ptr<SaveGameData_Purchase> GetSaveGameData_Purchase() const { return _saveGameDataPurchase; }
    std::shared_ptr<SaveLocalData_Battle> GetSaveLocalData_Battle() const { return _saveLocalData_Battle; }
    std::shared_ptr<SaveLocalData_Etc> GetSaveLocalData_Etc() const { return _saveLocalData_Etc; }

    // ---- wallet (the add operations do not cap; a spend above the balance changes nothing)
    int64_t GetTotalGold() const { return _inGameData_Normal._iGold; }
    int64_t GetTotalCash() const { return _inGameData_Normal._iCash; }
    void UseGold(int32_t iAmount);
    void UseGold_NoUI(int32_t iAmount);
    void UseCash(int32_t iAmount);
    void UseCash_NoUI(int32_t iAmount);
    void PurchaseGold_NoUI(int32_t iAmount);
    void PurchaseCash_NoUI(int32_t iAmount);
    int64_t IsOverCountCheck_Gold(int64_t iAmount) const;
    int64_t IsOverCountCheck_Cash(int64_t iAmount) const;

    // ---- energy
    void UseEnergy(int32_t iAmount);
    void UseEnergy_NoUI(int32_t iAmount);
    // Regeneration; the lobby's main screen calls it every frame. Uploads ENERGY when the stamp
    // or the energy changed.
    void AutoChargeEnergy();

    // ---- inventory
    std::vector<EquipPtr>& GetGameData_Inven_Equip() { return _inGameDataInven._listSaveData_Equip; }
    void AddGameData_Inven_Equip(const EquipPtr& item);
    void DeleteGameData_Inven_Equip(const EquipPtr& item);
    bool IsOverCountCheck_Equip(int32_t iCount) const;
    std::vector<MatPtr>& GetGameData_Inven_Mat() { return _inGameDataInven._listSaveData_Mat; }
    std::vector<MatPtr> GetGameData_Inven_Mat_Upgrade() const;
    // Always an entry: one with count 0 is added first when the material is not owned.
    MatPtr FindGameData_Inven_Mat(const std::string& strNo);
    void AddGameData_Inven_Mat(const MatPtr& entry);
    void DeleteGameData_Inven_Mat(const MatPtr& entry);
    int32_t IsOverCountCheck_Material(const std::string& strNo, int32_t iCount);

    // ---- characters
    std::vector<CharacterPtr>& GetSaveData_Server_Inven_Char() { return _inGameDataCharacter._listChar; }
    void AddSaveData_Inven_Character(const CharacterPtr& entry);
    CharacterPtr FindSaveData_Server_Inven_Char(const std::string& strNo) const;

    // ---- account level
    const UserLvData* GetUserLvData(int64_t iExpSum) const;
    const UserLvData* GetUserLvData_ByLv(int32_t iLv) const;
    int32_t GetUserLv() const;
    int32_t GetUserLv(int64_t iExp) const;
    void SetExp(int64_t iExp);
    void UseExp(int64_t iExp);

    // ---- rewards and storage limits
    // The cap test: true when the whole list fits (amounts of one kind summed). Otherwise the
    // limit warning opens with iType and the codes of what overflowed, each once, and false.
    bool IsAcquireReward(int32_t iType, const std::vector<RewardListData>& listReward);
    // Grant the list, upload the given parts (or, without parts, the parts its codes touch) in
    // one request; once the server confirmed, show what was received and call the completion with
    // true, once. Each call keeps its own list and completion.
    void AquireReward_SaveFinish(const std::vector<RewardListData>& list, std::function<void(bool)> actionSaveFinish,
                                 const std::vector<SaveDataType>& listSaveTypes);
    void AquireReward_SaveFinish(const std::vector<RewardListData>& list, std::function<void(bool)> actionSaveFinish);
    // The same, and actionRefused is called when the server refuses the upload with no retry on
    // offer (the grant stays in memory: the caller takes it back).
    void AquireReward_SaveFinish(const std::vector<RewardListData>& list, std::function<void(bool)> actionSaveFinish,
                                 std::function<void()> actionRefused, const std::vector<SaveDataType>& listSaveTypes);
    // The parts a list's codes touch, in the order NORMAL, ENERGY, INVEN, CHARACTER.
    static std::vector<SaveDataType> GetRewardSaveTypes(const std::vector<RewardListData>& list);
    // Shows a granted list (random rewards as the items they created), then completes with true.
    void AquireReward(const std::vector<RewardListData>& list, std::function<void(bool)> actionSaveFinish);
    // The grant alone, into the mirrors; random rewards are resolved here.
    void AcquireRewardBeforeSave(const std::vector<RewardListData>& list);
    // Battle: grant now, show when the lobby opens (nothing is uploaded here).
    void ReservationAquireRewardGameSceneToMainScene(const std::vector<RewardListData>& list);
    void PlayReservationAquireReward();

    // ---- daily rollover and daily counters
    // On a later calendar day of the game clock than the last reset: refill the five daily
    // counters and stamp the reset; with bSave, upload PROGRESS and ENERGY with the completion.
    // On the same day nothing happens and the completion is not called. True when it refilled.
    bool TimeOverCheck_Day(bool bSave, std::function<void(bool)> actionSaveFinish = nullptr);
    // Memory only, never below 0.
    void UseReviveAd(int32_t iAmount);
    void UseStageFinishAd(int32_t iAmount);
    void UsePurchaseEnergyAd(int32_t iAmount);

    // What the layers above answer (a do-nothing set when none was installed).
    AccountServices& Services() { return services_ ? *services_ : noServices_; }

    // ---- upload items and saving
    // The upload item of one part as held now; the six mirrored parts are refreshed from their
    // mirrors first. Empty data outside 0 to 9.
    SetGameDataInfo2 GetSaveGameData(SaveDataType eType);
    // The named parts, in order, in one request.
    void SaveData(const std::vector<SaveDataType>& listType);
    void SaveData(std::function<void(bool)> actionSaveFinish, const std::vector<SaveDataType>& listType);
    // The refusal is called if the server refuses the save with no retry on offer.
    void SaveData(std::function<void(bool)> actionSaveFinish, std::function<void()> actionRefused,
                  const std::vector<SaveDataType>& listType);
    void SaveDataToServer(const std::vector<SaveDataType>& listType);
    void SaveDataToServer(std::function<void(bool)> actionSaveFinish, const std::vector<SaveDataType>& listType);
    // The four device files written, then the ten parts uploaded in one request.
    void SaveDataAll();

    // ---- device files of the run in progress and the lobby
    void LoadData(SaveDataType type);
    void ReadFile(std::string_view strFileName, SaveDataType type);
    // LOCAL_BATTLE and LOCAL_ETC are written here, LOCAL_SETTINGS and LOCAL_APPDATA by the save
    // store. False when the write failed or nothing was written.
    bool SaveData_Local(SaveDataType type);
    bool WriteFile(std::string_view strFileName, std::string_view strJson);

    // ---- the run in progress
    // Snapshot of the run into the run-in-progress record, then its file (not in challenges,
    // which are never resumed). Until the next reset, the picked-up equipment and materials and
    // the used relics stay shared with their owners: each later write of the file takes them as
    // they are then.
    void SetAfootGameData();
    // No run in progress: counters 0, lists emptied (with the owners' shared lists), flags false;
    // then the file. False when the file could not be written (it still holds the run).
    bool ResetAfootGameData();
    // What the battle answers while it runs (none outside the battle).
    void SetBattleRunServices(BattleRunServices* services) { battle_ = services; }
    BattleRunServices* BattleServices() const { return battle_; }

private:
    // Takings of a run file read from the device that no table row describes are dropped.
    void DropUnknownTakings(SaveLocalData_Battle& record) const;
    // One grant waiting for its upload's confirmation.
    struct RewardGrant {
        std::vector<RewardListData> list;
        std::function<void(bool)> completion;
        std::vector<MatPtr> mats;
        std::vector<EquipPtr> equips;
        std::vector<std::string> characters;
        bool shown = false;
    };
    // A grant's upload confirmation: true shows it and completes it, once; false does nothing.
    void SaveFinishAciton(bool bResult, RewardGrant& grant);
    // Applies a grant and returns its upload's confirmation (SaveFinishAciton on this grant).
    std::function<void(bool)> GrantBeforeSave(const std::vector<RewardListData>& list,
                                              std::function<void(bool)> actionSaveFinish);
    void ShowRewardList(const std::vector<RewardListData>& list, std::vector<MatPtr>& mats,
                        std::vector<EquipPtr>& equips, std::vector<std::string>& characters,
                        const std::function<void(bool)>& completion);
    void GrantRandom(const RewardListData& r);
    void ApplyCaps();
    void RefreshTopGold();
    void RefreshTopCash();
    void RefreshTopStamina();
    static void AddOrSpend(int64_t& balance, int32_t iAmount);
    int64_t TopExpSum() const;

    std::shared_ptr<const JsonData_Total> tables_;
    AccountServices* services_ = nullptr;
    BattleRunServices* battle_ = nullptr;
    bool afootShared_ = false;  // the snapshot's lists follow their owners until the reset
    void RefreshSharedAfootLists();
    AccountServices noServices_;
    bool hooksInstalled_ = false;
    // What the battle's kept list created, shown with it.
    std::vector<MatPtr> reservedMats_;
    std::vector<EquipPtr> reservedEquips_;
    std::vector<std::string> reservedCharacters_;
};

}  // namespace qm
