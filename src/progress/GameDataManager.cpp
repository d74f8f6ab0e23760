/*
 * Holds the working copy of the account and moves it between the game, the save store and the
 * device files. Six save parts have a mirror (the _inGameData members) that game code changes;
 * GetSaveGameData copies a mirror back into its part just before an upload. The other parts are
 * shared with ServerDataManager and changed in place. Init must supply the tables before InitData
 * builds the account, and changing a value uploads nothing until one of the SaveData calls names
 * its part. The lobby services and the battle are optional and are checked before use.
 */
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

#include <algorithm>
#include <limits>
#include <cmath>

#include "foundation/GameDataDefine.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "progress/AccountClock.hpp"
#include "progress/SaveMirror.hpp"
#include "progress/SaveRecordJson.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

GameDataManager::GameDataManager() = default;
GameDataManager::~GameDataManager() = default;

// ---------------------------------------------------------------------------------------------
// [SECTION] creation and start-up
// ---------------------------------------------------------------------------------------------

void GameDataManager::Awake() {
    SetThis();
    world().SetTargetFrameRate(60);
    Init(JsonDataManager::CurrentTables());
    // The hooks look up _this at each call instead of capturing this object, so a call made while
    // no manager exists gets level 1, or no character, and touches no dead pointer.
    LookupContext::_getUserLv = [] {
        auto* self = _this.get();
        return self ? self->GetUserLv() : 1;
    };
    LookupContext::_getCharacterInUse = []() -> std::optional<LookupContext::CharacterInUse> {
        auto* self = _this.get();
        if (!self) return std::nullopt;
        // The first character marked as in use is taken.
        for (const auto& c : self->_inGameDataCharacter._listChar)
            if (c && c->_bUse) return LookupContext::CharacterInUse{c->_strNo, c->_iLv};
        return std::nullopt;
    };
    hooksInstalled_ = true;
}

void GameDataManager::OnDestroy() {
    // Only the instance that _this still names removes the hooks, so destroying another instance
    // leaves them in place. The test reads _this and therefore comes before ClearThis.
    if (hooksInstalled_ && _this.get() == this) {
        LookupContext::_getUserLv = nullptr;
        LookupContext::_getCharacterInUse = nullptr;
    }
    ClearThis();
}

void GameDataManager::OnApplicationQuit() {
    (services_ ? services_ : &noServices_)->AllPush_Local();
}

void GameDataManager::Init(std::shared_ptr<const JsonData_Total> tables) {
    // A null table set becomes an empty one, so lookups find no rows and tables_ can be read
    // without a null check after Init.
    tables_ = tables ? std::move(tables) : std::make_shared<JsonData_Total>();
    _listCoeData = tables_->listCoeData;
    // The open chapters, copied: the table set is shared and stays as loaded.
    _listChapterData.clear();
    for (const ChapterData& c : tables_->listChapterData)
        if (c.IsOpen == 1) _listChapterData.push_back(c);
    _listUserLvData = tables_->listUserLvData;
    // The five upgrade materials share one cap, the other four have their own. GetLimit gives no
    // value for a number missing here: ApplyCaps then leaves the stack alone, and
    // IsOverCountCheck_Material logs an error.
    _dicLimit = {{"42001", _iLimitMat_Upgrade},        {"42002", _iLimitMat_Upgrade},
                 {"42003", _iLimitMat_Upgrade},        {"42004", _iLimitMat_Upgrade},
                 {"42005", _iLimitMat_Upgrade},        {"43001", _iLimitMat_Water43001},
                 {"43002", _iLimitMat_NormalKey43002}, {"43003", _iLimitMat_GoldKey43003},
                 {"43004", _iLimitMat_Saphire43004}};
}

// Builds the account in a fixed order: parts are shared before the mirrors are filled from them,
// and selections, caps and counts are corrected before SaveDataAll writes them out. Both early
// returns come before any member is changed.
bool GameDataManager::InitData() {
    auto* store = ServerDataManager::_this.get();
    if (!store) {
        platform::LogError("GameDataManager: InitData needs the save store");
        return false;
    }
    if (store->HasDownloadFault()) {
        // A part the server holds did not arrive whole: defaults must not be uploaded over it.
        platform::LogError("GameDataManager: a save part of this sign-in was not usable; the account is not built");
        return false;
    }
    AccountServices& services = services_ ? *services_ : noServices_;

    // 1-2. Ad load; the run in progress and the lobby selections.
    services.LoadRewardedAd_ADX();
    // A missing or unreadable file leaves its record pointer as it was, null on a first start;
    // steps 6 and 7 then create the record.
    LoadData(SaveDataType::LOCAL_BATTLE);
    LoadData(SaveDataType::LOCAL_ETC);

    // 3-4. Completed parts, shared with the store.
    store->Init2();
    // These are shared pointers, so a change made through them is made in the store's own record.
    // The steps below use them without a null check and rely on Init2 having filled them.
    _saveGameDataNormal = store->_saveGameDataNormal;
    _saveGameDataEnergy = store->_saveGameDataEnergy;
    _saveGameDataInven = store->_saveGameDataInven;
    _saveGameDataCharacter = store->_saveGameDataCharacter;
    _saveGameDataProgress = store->_saveGameDataProgress;
    _saveGameDataAcheivement = store->_saveGameDataAcheivement;
    _saveGameDataUserLevel = store->_saveGameDataUserLevel;
    _saveGameDataTimeReward = store->_saveGameDataTimeReward;
    _saveGameDataQuestSeason = store->_saveGameDataQuestSeason;
    _saveGameDataPurchase = store->_saveGameDataPurchase;

    // 5. Mirrors.
    ChangeSaveData(_inGameData_Normal, *_saveGameDataNormal);
    // The first argument is the target: here the part fills the mirror, and GetSaveGameData passes
    // the two the other way round to write back.
    ChangeSaveData(_inGameData_Energy, *_saveGameDataEnergy);
    ChangeSaveData(_inGameDataInven, *_saveGameDataInven);
    ChangeSaveData(_inGameDataCharacter, *_saveGameDataCharacter);
    ChangeSaveData(_inGameDataTimeReward, *_saveGameDataTimeReward);
    ChangeSaveData(_inGameDataUserLevel, *_saveGameDataUserLevel);

    // 6. Run in progress (lists are never absent here).
    if (!_saveLocalData_Battle) _saveLocalData_Battle = std::make_shared<SaveLocalData_Battle>();

    // 7. Lobby selections.
    if (!_saveLocalData_Etc) {
        _saveLocalData_Etc = std::make_shared<SaveLocalData_Etc>();
        _saveLocalData_Etc->_bPopupShopNew_Limit = true;
        _saveLocalData_Etc->_bPopupShopNew_Weekly = true;
        _saveLocalData_Etc->_iSelectedChapter = 1;
        _saveLocalData_Etc->_iSelectedChapter_Hell = 1;
    }
    auto& etc = *_saveLocalData_Etc;
    // A mode of 0 becomes 1 without a word; any other value outside the two modes reaches the
    // check below and is logged.
    if (etc._iMode == 0) etc._iMode = 1;
    if (etc._iSelectedChapter_Hell == 0) etc._iSelectedChapter_Hell = 1;
    // A list that has entries is kept as loaded, whatever its length.
    if (etc._listLocalPush.empty()) etc._listLocalPush.assign(4, -1);
    if (etc._iMode != static_cast<int32_t>(GameMode::NORMAL) && etc._iMode != static_cast<int32_t>(GameMode::HELL)) {
        platform::LogWarning("GameDataManager: {}: mode {} is not 1 or 2; the normal mode is used", kFileLocalEtc,
                             etc._iMode);
        etc._iMode = static_cast<int32_t>(GameMode::NORMAL);
    }

    // 8. Selected chapters within the ones the account can start (the first not cleared at most).
    KeepSelectedChapter(etc._iSelectedChapter, 1, _saveGameDataProgress->_iFinalClearChapter, "_iSelectedChapter");
    KeepSelectedChapter(etc._iSelectedChapter_Hell, 2, _saveGameDataProgress->_iFinalClearChapter_Hell,
                        "_iSelectedChapter_Hell");

    // 9. Caps.
    ApplyCaps();

    // 10. Hell only once it is reachable.
    if (etc._iMode == 2 && _saveGameDataProgress->_iFinalClearChapter <= 3) etc._iMode = 1;

    // 11. Normal-box ad count of a past day.
    const platform::DateTime now = AccountClock::Now();
    auto& purchase = *_saveGameDataPurchase;
    // An unreadable stamp reads as the earliest date, so the count starts afresh then too. A stamp
    // of today or of a later day leaves the count alone.
    if (now.Date() > AccountClock::Read(purchase._strPurchaseEquipNormalAdTime).Date()) {
        purchase._iNormalAdTimeCount = 0;
        purchase._strPurchaseEquipNormalAdTime = AccountClock::Write(now);
    }
    // The count of today's normal-box ads indexes their regeneration times: 0 to their number
    // (known once the shop is built; before it, the count is only kept from going below 0).
    const auto adTimes = _listNormalBoxRegenTime.empty() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(_listNormalBoxRegenTime.size());
    // With three regeneration times a stored 5 becomes 3 and a stored -1 becomes 0; while the list
    // is still empty, 5 stays.
    if (purchase._iNormalAdTimeCount < 0 || purchase._iNormalAdTimeCount > adTimes) {
        const int32_t kept = std::clamp(purchase._iNormalAdTimeCount, 0, adTimes);
        platform::LogWarning("GameDataManager: PURCHASE part: normal-box ad count {} is out of range; {} is used",
                             purchase._iNormalAdTimeCount, kept);
        purchase._iNormalAdTimeCount = kept;
    }

    // 12. Everything once.
    SaveDataAll();

    // 13. Render resolution, chosen at the first sign-in of the app's run only.
    if (GameDataDefine::_gScreenResolution == platform::Vector3(0, 0, 0)) {
        // Without a settings record, or with the option at 0, the game renders at half size: a
        // 1920 x 1080 screen gives 960 x 540.
        const float f = store->_saveLocalData_Settings && store->_saveLocalData_Settings->_iOption_Resolution != 0 ? 1.0f : 0.5f;
        const float w = f * static_cast<float>(services.ScreenWidth());
        const float h = f * static_cast<float>(services.ScreenHeight());
        // Storing a size other than zero is what makes later sign-ins skip this block.
        GameDataDefine::_gScreenResolution = platform::Vector3(w, h, 0);
        services.SetResolution(static_cast<int32_t>(w), static_cast<int32_t>(h), true);
        GameDataDefine::_gScreenOriResolution =
            platform::Vector3(static_cast<float>(services.ScreenWidth()), static_cast<float>(services.ScreenHeight()), 0);
    }

    // 14. The lobby's mode.
    GameDataDefine::_eGameMode = static_cast<GameMode>(etc._iMode);
    return true;
}

// Trims the mirrors, not the save parts, so it has to run after they are filled and before they
// are saved. Gold and cash are also raised to 0 when negative, while energy is checked against its
// upper cap alone.
void GameDataManager::ApplyCaps() {
    auto& n = _inGameData_Normal;
    n._iCash = std::clamp<int64_t>(n._iCash, 0, _iLimitJewel);
    n._iGold = std::clamp<int64_t>(n._iGold, 0, _lLimitCoin);
    if (_inGameData_Energy._iEnergy > _iLimitEnergy) _inGameData_Energy._iEnergy = _iLimitEnergy;

    // Excess unequipped items go lowest class first, then lowest level; equipped ones stay.
    auto& items = _inGameDataInven._listSaveData_Equip;
    std::vector<EquipPtr> spare;
    for (const auto& e : items)
        if (e && !e->_bUse) spare.push_back(e);
    if (static_cast<int64_t>(spare.size()) > _iLimitEquip) {
        // The stable sort keeps inventory order among items of equal class and level, so of two
        // equals the one nearer the front goes first.
        std::stable_sort(spare.begin(), spare.end(), [](const EquipPtr& a, const EquipPtr& b) {
            return a->_iClass != b->_iClass ? a->_iClass < b->_iClass : a->_iLv < b->_iLv;
        });
        // With a limit of 200 and 203 spare items the excess is 3. A negative limit counts as 0;
        // cast to size_t as it is, it would become a huge number.
        const std::size_t excess = spare.size() - static_cast<std::size_t>(std::max(_iLimitEquip, 0));
        for (std::size_t i = 0; i < excess; ++i) std::erase(items, spare[i]);
    }

    for (const auto& m : _inGameDataInven._listSaveData_Mat) {
        if (!m) continue;
        if (auto cap = GetLimit(m->_strNo); cap && m->_iCount > *cap) m->_iCount = *cap;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] lookups and mode properties
// ---------------------------------------------------------------------------------------------

const ChapterData* GameDataManager::GetChapterData(int32_t iNo, int32_t iMode) const {
    // Init leaves closed chapters out of this list, so they are not found. The pointer refers into
    // the list and holds until Init rebuilds it.
    for (const auto& c : _listChapterData)
        if (c.Mode == iMode && c.No == iNo) return &c;
    return nullptr;
}

std::vector<const ChapterData*> GameDataManager::GetChapterDataList(int32_t iMode) const {
    std::vector<const ChapterData*> out;
    for (const auto& c : _listChapterData)
        if (c.Mode == iMode) out.push_back(&c);
    return out;
}

void GameDataManager::KeepSelectedChapter(int32_t& chapter, int32_t iMode, int32_t finalClear, const char* name) const {
    // The lobby starts the chapter after the last cleared one at most, and only a chapter the table has.
    const std::int64_t reachable = std::min<std::int64_t>(std::int64_t{finalClear} + 1, GetOpenedFinalChapterIndex(iMode));
    // With no chapter in the table the bound is still 1, which keeps the clamp below valid.
    const auto last = static_cast<int32_t>(std::max<std::int64_t>(1, reachable));
    if (chapter >= 1 && chapter <= last) return;
    const int32_t kept = std::clamp(chapter, 1, last);
    platform::LogWarning("GameDataManager: {}: {} {} is not a chapter from 1 to {}; {} is used", kFileLocalEtc, name,
                         chapter, last, kept);
    chapter = kept;
}

// Takes the last row of the mode as the final chapter, so the table must list chapters in
// ascending order. Gives 0 when the mode has no open chapter.
int32_t GameDataManager::GetOpenedFinalChapterIndex(int32_t iMode) const {
    auto list = GetChapterDataList(iMode);
    return list.empty() ? 0 : list.back()->No;
}

const CoeData* GameDataManager::GetCoeData(int32_t iNo) const {
    for (const auto& c : _listCoeData)
        if (c.No == iNo) return &c;
    return nullptr;
}

// A missing row reads as 0, just like a row whose value is 0; the logged error is what tells them
// apart.
float GameDataManager::GetCoeDataValue(int32_t iNo) const {
    const CoeData* row = GetCoeData(iNo);
    if (!row) {
        platform::LogError("GameDataManager: no coefficient row {}", iNo);
        return 0;
    }
    return row->Value;
}

std::optional<int32_t> GameDataManager::GetLimit(const std::string& strNo) const {
    for (const auto& [no, cap] : _dicLimit)
        if (no == strNo) return cap;
    return std::nullopt;
}

// This and the chapter and stage accessors below choose the normal or hell field by
// GameDataDefine::_eGameMode at the moment of the call, so the mode must be set first. The number
// getters give 0 when the record is absent or the mode is neither of the two.
int32_t GameDataManager::GetSelectedChapterNo() const {
    if (!_saveLocalData_Etc) return 0;
    switch (GameDataDefine::_eGameMode) {
        case GameMode::NORMAL: return _saveLocalData_Etc->_iSelectedChapter;
        case GameMode::HELL: return _saveLocalData_Etc->_iSelectedChapter_Hell;
        default: return 0;
    }
}

// A number above the last open chapter is ignored and the earlier selection stays. The change is
// in memory until LOCAL_ETC is saved.
void GameDataManager::SetSelectedChapterNo(int32_t v) {
    if (!_saveLocalData_Etc) return;
    switch (GameDataDefine::_eGameMode) {
        case GameMode::NORMAL:
            if (v <= GetOpenedFinalChapterIndex(1)) _saveLocalData_Etc->_iSelectedChapter = v;
            break;
        case GameMode::HELL:
            if (v <= GetOpenedFinalChapterIndex(2)) _saveLocalData_Etc->_iSelectedChapter_Hell = v;
            break;
        default: break;
    }
}

int32_t GameDataManager::GetFinalClearChapterNo() const {
    if (!_saveGameDataProgress) return 0;
    switch (GameDataDefine::_eGameMode) {
        case GameMode::NORMAL: return _saveGameDataProgress->_iFinalClearChapter;
        case GameMode::HELL: return _saveGameDataProgress->_iFinalClearChapter_Hell;
        default: return 0;
    }
}

// Writes straight into the progress part shared with the store; it reaches the server once
// PROGRESS is saved.
void GameDataManager::SetFinalClearChapterNo(int32_t v) {
    if (!_saveGameDataProgress) return;
    if (GameDataDefine::_eGameMode == GameMode::NORMAL) _saveGameDataProgress->_iFinalClearChapter = v;
    if (GameDataDefine::_eGameMode == GameMode::HELL) _saveGameDataProgress->_iFinalClearChapter_Hell = v;
}

int32_t GameDataManager::GetFinalClearStageNo() const {
    if (!_saveGameDataProgress) return 0;
    switch (GameDataDefine::_eGameMode) {
        case GameMode::NORMAL: return _saveGameDataProgress->_iFinalClearStage;
        case GameMode::HELL: return _saveGameDataProgress->_iFinalClearStage_Hell;
        default: return 0;
    }
}

void GameDataManager::SetFinalClearStageNo(int32_t v) {
    if (!_saveGameDataProgress) return;
    if (GameDataDefine::_eGameMode == GameMode::NORMAL) _saveGameDataProgress->_iFinalClearStage = v;
    if (GameDataDefine::_eGameMode == GameMode::HELL) _saveGameDataProgress->_iFinalClearStage_Hell = v;
}

// Returns a pointer into the achievement part, not a copy, so the setter below can assign through
// it and callers may change the list in place. It is null without the part or outside the two
// modes.
std::vector<int32_t>* GameDataManager::GetAchievementClearChapterList() const {
    if (!_saveGameDataAcheivement) return nullptr;
    switch (GameDataDefine::_eGameMode) {
        case GameMode::NORMAL: return &_saveGameDataAcheivement->_listChapterClear_Stage_Achieve;
        case GameMode::HELL: return &_saveGameDataAcheivement->_listChapterClear_Stage_Achieve_Hell;
        default: return nullptr;
    }
}

void GameDataManager::SetAchievementClearChapterList(std::vector<int32_t> list) {
    if (auto* target = GetAchievementClearChapterList()) *target = std::move(list);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] tutorials
// ---------------------------------------------------------------------------------------------

bool GameDataManager::IsTutorial(TUTORIAL_TYPE eType) const {
    if (!_saveGameDataProgress) return false;
    // Tutorial 1 uses entry 0. A type of 0 gives -1, which becomes the largest size_t and so fails
    // the range test like any number past the end.
    const auto i = static_cast<std::size_t>(static_cast<int32_t>(eType) - 1);
    const auto& list = _saveGameDataProgress->_listTutorial;
    // An entry of -1 means not done; a tutorial without an entry also counts as not done.
    return i < list.size() && list[i] != -1;
}

// Changes the record without saving it, so a caller can mark a tutorial and upload it together
// with other parts. ClearTutorial marks and uploads at once, and uploads nothing when this returns
// false.
bool GameDataManager::MarkTutorial(TUTORIAL_TYPE eType) {
    if (!_saveGameDataProgress) return false;
    const auto i = static_cast<std::size_t>(static_cast<int32_t>(eType) - 1);
    auto& list = _saveGameDataProgress->_listTutorial;
    if (i >= list.size()) {
        platform::LogError("GameDataManager: tutorial {} has no entry", static_cast<int32_t>(eType));
        return false;
    }
    list[i] = 1;
    return true;
}

void GameDataManager::ClearTutorial(TUTORIAL_TYPE eType) {
    if (MarkTutorial(eType)) SaveData({SaveDataType::PROGRESS});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] wallet
// ---------------------------------------------------------------------------------------------

void GameDataManager::AddOrSpend(int64_t& balance, int32_t iAmount) {
    // A balance of 100 with -30 becomes 70, while -130 leaves it at 100. The refusal is not
    // reported, so a caller that must know has to compare the balance first. Additions are not
    // capped here either; the IsOverCountCheck methods tell beforehand what would not fit.
    if (iAmount >= 0) {
        balance += iAmount;
    } else if (balance >= -static_cast<int64_t>(iAmount)) {
        balance += iAmount;
    }
}

// Negative amounts spend and positive ones add. The _NoUI form changes the balance alone, for
// callers that refresh the top bar themselves or not at all.
void GameDataManager::UseGold(int32_t iAmount) {
    UseGold_NoUI(iAmount);
    RefreshTopGold();
}
void GameDataManager::UseGold_NoUI(int32_t iAmount) { AddOrSpend(_inGameData_Normal._iGold, iAmount); }
void GameDataManager::UseCash(int32_t iAmount) {
    UseCash_NoUI(iAmount);
    RefreshTopCash();
}
void GameDataManager::UseCash_NoUI(int32_t iAmount) { AddOrSpend(_inGameData_Normal._iCash, iAmount); }

// Raises the balance and a second running total by the same amount. Spending through UseGold
// lowers the balance alone.
void GameDataManager::PurchaseGold_NoUI(int32_t iAmount) {
    _inGameData_Normal._iGold += iAmount;
    _inGameData_Normal._iGold_Purchase += iAmount;
}
void GameDataManager::PurchaseCash_NoUI(int32_t iAmount) {
    _inGameData_Normal._iCash += iAmount;
    _inGameData_Normal._iCash_Purchase += iAmount;
}

// Returns how much would lie above the cap, and 0 when all fits: with a cap of 1000 and 900 owned,
// adding 150 gives 50. The wallet is not changed.
int64_t GameDataManager::IsOverCountCheck_Gold(int64_t iAmount) const {
    const int64_t total = _inGameData_Normal._iGold + iAmount;
    return total <= _lLimitCoin ? 0 : total - _lLimitCoin;
}
int64_t GameDataManager::IsOverCountCheck_Cash(int64_t iAmount) const {
    const int64_t total = _inGameData_Normal._iCash + iAmount;
    return total <= _iLimitJewel ? 0 : total - _iLimitJewel;
}

void GameDataManager::RefreshTopGold() {
    // Without services or the main scene the refresh is skipped; the balance has already changed
    // by then.
    if (services_ && services_->MainSceneExists()) services_->SetTopGold(_inGameData_Normal._iGold);
}
void GameDataManager::RefreshTopCash() {
    if (services_ && services_->MainSceneExists()) services_->SetTopCash(_inGameData_Normal._iCash);
}
void GameDataManager::RefreshTopStamina() {
    // Shows _iMaxEnergy, where regeneration stops, and not _iLimitEnergy, the most that can be
    // held.
    if (services_ && services_->MainSceneExists()) services_->SetTopStamina(_inGameData_Energy._iEnergy, _iMaxEnergy);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] energy
// ---------------------------------------------------------------------------------------------

void GameDataManager::UseEnergy(int32_t iAmount) {
    UseEnergy_NoUI(iAmount);
    RefreshTopStamina();
}

void GameDataManager::UseEnergy_NoUI(int32_t iAmount) {
    // Unlike gold and cash, energy is spent as far as it goes: 3 with -5 ends at 0. The sum is
    // made in 64 bits so that it cannot overflow before the clamp, and a negative limit counts as
    // 0 to keep the clamp's bounds in order.
    const int64_t e = static_cast<int64_t>(_inGameData_Energy._iEnergy) + iAmount;
    _inGameData_Energy._iEnergy = static_cast<int32_t>(std::clamp<int64_t>(e, 0, std::max(_iLimitEnergy, 0)));
}

void GameDataManager::AutoChargeEnergy() {
    auto& energy = _inGameData_Energy;
    const int32_t e = energy._iEnergy;
    const int32_t m = _iMaxEnergy;
    // Below the maximum, whole intervals since the stamp are paid out. At or above it no time is
    // counted, and a leftover stamp is cleared.
    if (e < m) {
        const platform::DateTime now = AccountClock::Now();
        std::optional<platform::DateTime> stamp;
        if (!energy._strUseEnergyTime.empty()) stamp = platform::DateTime::Parse(energy._strUseEnergyTime);
        if (!stamp) {
            // No stamp yet (or one that cannot be read): regeneration counts from now.
            energy._strUseEnergyTime = AccountClock::Write(now);
            SaveData({SaveDataType::ENERGY});
            // Read back from the text just written, so this call reckons with the same value a
            // later call will parse.
            stamp = AccountClock::Read(energy._strUseEnergyTime);
        }
        // An interval of 0 or less counts as one second, which keeps the division valid.
        const double r = _iEnergyRegenTime > 0 ? _iEnergyRegenTime : 1;
        // With an interval of 300 seconds and a stamp 700 seconds old, k is 2.
        const double k = std::trunc((now - *stamp).TotalSeconds() / r);
        // Less than one interval has passed, or the stamp lies in the future: nothing changes and
        // nothing is saved.
        if (k <= 0) return;
        if (e + k < m) {
            UseEnergy(static_cast<int32_t>(k));
            // The stamp moves on by the intervals paid, not to now. In the example it advances 600
            // seconds, and the remaining 100 count towards the next point.
            energy._strUseEnergyTime = AccountClock::Write(stamp->AddSeconds(k * r));
        } else {
            // Regeneration stops exactly at the maximum and the time left over is given up. With
            // the stamp empty, counting starts afresh at the first call that finds energy below
            // the maximum.
            UseEnergy(m - e);
            energy._strUseEnergyTime.clear();
        }
    } else {
        // Returning here keeps repeated calls at full energy from uploading each time.
        if (energy._strUseEnergyTime.empty()) return;
        energy._strUseEnergyTime.clear();
    }
    SaveData({SaveDataType::ENERGY});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] inventory
// ---------------------------------------------------------------------------------------------

void GameDataManager::AddGameData_Inven_Equip(const EquipPtr& item) {
    // The inventory and the list of new items hold the same object, so a change to it shows in
    // both. The limit is not checked here; IsOverCountCheck_Equip does that beforehand.
    if (!item) return;
    _inGameDataInven._listSaveData_Equip.push_back(item);
    if (_saveLocalData_Etc) _saveLocalData_Etc->_listNewEquip.push_back(item);
}

void GameDataManager::DeleteGameData_Inven_Equip(const EquipPtr& item) {
    if (!item) return;
    auto& list = _inGameDataInven._listSaveData_Equip;
    // Compares pointers, so another item with the same number and level is not removed in its
    // place.
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

// Equipped items count here too, whereas ApplyCaps counts the spare ones alone. With 199 items and
// a limit of 200, one more fits and two do not.
bool GameDataManager::IsOverCountCheck_Equip(int32_t iCount) const {
    return static_cast<int64_t>(_inGameDataInven._listSaveData_Equip.size()) + iCount > _iLimitEquip;
}

std::vector<MatPtr> GameDataManager::GetGameData_Inven_Mat_Upgrade() const {
    std::vector<MatPtr> out;
    for (const auto& m : _inGameDataInven._listSaveData_Mat)
        if (m && (m->_strNo == "42001" || m->_strNo == "42002" || m->_strNo == "42003" || m->_strNo == "42004" ||
                  m->_strNo == "42005"))
            out.push_back(m);
    return out;
}

// Returns the inventory's own entry, so changing its count changes the inventory. A material not
// yet owned is added with a count of 0, which means that a mere lookup can lengthen the list.
MatPtr GameDataManager::FindGameData_Inven_Mat(const std::string& strNo) {
    for (const auto& m : _inGameDataInven._listSaveData_Mat)
        if (m && m->_strNo == strNo) return m;
    auto entry = InGameData_Mat_Info::Create(strNo, 0);
    AddGameData_Inven_Mat(entry);
    return entry;
}

// Keeps one entry for each material number. When one exists its count grows, stopping at the
// integer limit instead of wrapping round, and the entry passed in does not join the inventory;
// later changes to that entry have no effect there.
void GameDataManager::AddGameData_Inven_Mat(const MatPtr& entry) {
    if (!entry) return;
    for (const auto& m : _inGameDataInven._listSaveData_Mat) {
        if (m && m->_strNo == entry->_strNo) {
            m->_iCount = platform::SaturatingAdd(m->_iCount, entry->_iCount);
            return;
        }
    }
    _inGameDataInven._listSaveData_Mat.push_back(entry);
}

// Looks for the very entry, not its number, so pass the pointer FindGameData_Inven_Mat returned.
void GameDataManager::DeleteGameData_Inven_Mat(const MatPtr& entry) {
    if (!entry) return;
    auto& list = _inGameDataInven._listSaveData_Mat;
    if (auto it = std::find(list.begin(), list.end(), entry); it != list.end()) list.erase(it);
}

// With a cap of 999 and 990 owned, adding 20 gives 11. The method is not const because the lookup
// may add an empty entry. A material without a cap gives 0, the same answer as one that fits.
int32_t GameDataManager::IsOverCountCheck_Material(const std::string& strNo, int32_t iCount) {
    const int64_t owned = FindGameData_Inven_Mat(strNo)->_iCount;
    auto cap = GetLimit(strNo);
    if (!cap) {
        platform::LogError("GameDataManager: material {} has no cap", strNo);
        return 0;
    }
    const int64_t total = owned + iCount;
    return total <= *cap ? 0 : static_cast<int32_t>(total - *cap);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] characters
// ---------------------------------------------------------------------------------------------

void GameDataManager::AddSaveData_Inven_Character(const CharacterPtr& entry) {
    if (!entry) return;
    auto& list = _inGameDataCharacter._listChar;
    // Refuses the same object twice; two different entries with one character number would both be
    // kept.
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

// Null means the character is not owned; unlike the material lookup, this one creates nothing.
CharacterPtr GameDataManager::FindSaveData_Server_Inven_Char(const std::string& strNo) const {
    for (const auto& c : _inGameDataCharacter._listChar)
        if (c && c->_strNo == strNo) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] account level
// ---------------------------------------------------------------------------------------------

int64_t GameDataManager::TopExpSum() const {
    // The last row is expected to carry a sum of 0 as the mark of the top level, so the row before
    // it holds the highest sum. For sums of 100, 300 and 0 this is 300.
    if (_listUserLvData.size() < 2) return 0;
    return _listUserLvData[_listUserLvData.size() - 2].Exp_Sum;
}

// Finds the first row whose sum lies strictly above the experience. With sums 100, 300 and 0, an
// experience of 99 gives the first row, 100 the second, and 300 or more the row marked 0. An empty
// table gives null.
const UserLvData* GameDataManager::GetUserLvData(int64_t iExpSum) const {
    if (_listUserLvData.empty()) return nullptr;
    if (iExpSum < TopExpSum()) {
        for (const auto& row : _listUserLvData)
            if (row.Exp_Sum != 0 && row.Exp_Sum > iExpSum) return &row;
    }
    for (const auto& row : _listUserLvData)
        if (row.Exp_Sum == 0) return &row;
    return nullptr;
}

const UserLvData* GameDataManager::GetUserLvData_ByLv(int32_t iLv) const {
    for (const auto& row : _listUserLvData)
        if (row.Level == iLv) return &row;
    return nullptr;
}

int32_t GameDataManager::GetUserLv() const { return GetUserLv(_inGameDataUserLevel._iUserExp); }

int32_t GameDataManager::GetUserLv(int64_t iExp) const {
    const UserLvData* row = GetUserLvData(iExp);
    // Without a matching row the account counts as level 1.
    return row ? row->Level : 1;
}

void GameDataManager::SetExp(int64_t iExp) {
    // Experience stops at the sum that reaches the top level. It is stored before the level is
    // worked out, because GetUserLv reads it from here. With fewer than two rows the ceiling is 0.
    _inGameDataUserLevel._iUserExp = std::min(iExp, TopExpSum());
    _inGameDataUserLevel._iUserLv = GetUserLv();
}

void GameDataManager::UseExp(int64_t iExp) { SetExp(_inGameDataUserLevel._iUserExp + iExp); }

// ---------------------------------------------------------------------------------------------
// [SECTION] upload items and saving
// ---------------------------------------------------------------------------------------------

SetGameDataInfo2 GameDataManager::GetSaveGameData(SaveDataType eType) {
    // Brings the part up to date from its mirror before it is turned into JSON; without this an
    // upload would carry the values of the previous save. Parts without a mirror fall to the
    // default case, since they are changed in place.
    switch (eType) {
        case SaveDataType::NORMAL:
            if (_saveGameDataNormal) ChangeSaveData(*_saveGameDataNormal, _inGameData_Normal);
            break;
        case SaveDataType::ENERGY:
            if (_saveGameDataEnergy) ChangeSaveData(*_saveGameDataEnergy, _inGameData_Energy);
            break;
        case SaveDataType::INVEN:
            if (_saveGameDataInven) ChangeSaveData(*_saveGameDataInven, _inGameDataInven);
            break;
        case SaveDataType::CHARACTER:
            if (_saveGameDataCharacter) ChangeSaveData(*_saveGameDataCharacter, _inGameDataCharacter);
            break;
        case SaveDataType::USER_LEVEL:
            if (_saveGameDataUserLevel) ChangeSaveData(*_saveGameDataUserLevel, _inGameDataUserLevel);
            break;
        case SaveDataType::TIME_REWARD:
            if (_saveGameDataTimeReward) ChangeSaveData(*_saveGameDataTimeReward, _inGameDataTimeReward);
            break;
        default: break;
    }
    auto* store = ServerDataManager::_this.get();
    // The item is keyed by the part's number as text. Without a store its data stays empty, and
    // the save methods then drop the upload.
    SetGameDataInfo2 item{std::to_string(static_cast<int32_t>(eType)), {}};
    if (store) item.data = store->PartJson(eType);
    return item;
}

namespace {
// While a run's settlement is unconfirmed, an upload of any of its six parts carries all six, so
// the server never holds the takings without the run's number or the other way round.
std::vector<SaveDataType> WidenForSettlement(bool pending, const std::vector<SaveDataType>& listType) {
    static constexpr SaveDataType kSix[] = {SaveDataType::NORMAL,      SaveDataType::INVEN,      SaveDataType::PROGRESS,
                                            SaveDataType::ACHIEVEMENT, SaveDataType::USER_LEVEL, SaveDataType::QUEST_SEASON};
    auto has = [](const std::vector<SaveDataType>& l, SaveDataType t) { return std::find(l.begin(), l.end(), t) != l.end(); };
    if (!pending || std::none_of(std::begin(kSix), std::end(kSix), [&](SaveDataType t) { return has(listType, t); }))
        return listType;
    // While a settlement is pending, NORMAL and ENERGY grow to seven parts: the two asked for,
    // then the five missing ones. ENERGY alone is not one of the six and goes out unchanged. Parts
    // already listed are not repeated.
    std::vector<SaveDataType> out = listType;
    for (SaveDataType t : kSix)
        if (!has(out, t)) out.push_back(t);
    return out;
}
}  // namespace

void GameDataManager::SaveData(const std::vector<SaveDataType>& listType) { SaveDataToServer(listType); }

void GameDataManager::SaveData(std::function<void(bool)> actionSaveFinish, const std::vector<SaveDataType>& listType) {
    SaveDataToServer(std::move(actionSaveFinish), listType);
}

void GameDataManager::SaveData(std::function<void(bool)> actionSaveFinish, std::function<void()> actionRefused,
                               const std::vector<SaveDataType>& listType) {
    // The items are built before the store is looked up, so the mirrors reach their parts even
    // when the upload is dropped. In that case neither callback runs.
    std::vector<SetGameDataInfo2> items;
    for (SaveDataType t : WidenForSettlement(_bSettlementPending, listType)) items.push_back(GetSaveGameData(t));
    auto* store = ServerDataManager::_this.get();
    if (!store) {
        platform::LogError("GameDataManager: no save store; an upload is dropped");
        return;
    }
    store->SaveDataToServer(std::move(items), std::move(actionSaveFinish), std::move(actionRefused));
}

void GameDataManager::SaveDataToServer(const std::vector<SaveDataType>& listType) {
    SaveDataToServer(nullptr, listType);
}

void GameDataManager::SaveDataToServer(std::function<void(bool)> actionSaveFinish,
                                       const std::vector<SaveDataType>& listType) {
    std::vector<SetGameDataInfo2> items;
    for (SaveDataType t : WidenForSettlement(_bSettlementPending, listType)) items.push_back(GetSaveGameData(t));
    auto* store = ServerDataManager::_this.get();
    if (!store) {
        platform::LogError("GameDataManager: no save store; an upload is dropped");
        return;
    }
    // An empty function means no callback, and the store's form without one is used.
    if (actionSaveFinish)
        store->SaveDataToServer(std::move(items), std::move(actionSaveFinish));
    else
        store->SaveDataToServer(std::move(items));
}

void GameDataManager::SaveDataAll() {
    std::vector<SaveDataType> parts;
    // Walks every type below END, so a new type placed before it is saved as well. Device files
    // are written at once, while the server parts are gathered and go out in a single call.
    for (int32_t t = 0; t < static_cast<int32_t>(SaveDataType::END); ++t) {
        auto type = static_cast<SaveDataType>(t);
        if (IsServerPart(type))
            parts.push_back(type);
        else
            SaveData_Local(type);
    }
    SaveData(parts);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] device files of the run in progress and the lobby
// ---------------------------------------------------------------------------------------------

void GameDataManager::LoadData(SaveDataType type) {
    // Other types are ignored: the settings and app data files are handled by the store.
    if (type == SaveDataType::LOCAL_BATTLE) ReadFile(kFileLocalBattle, type);
    if (type == SaveDataType::LOCAL_ETC) ReadFile(kFileLocalEtc, type);
}

void GameDataManager::ReadFile(std::string_view strFileName, SaveDataType type) {
    if (type != SaveDataType::LOCAL_BATTLE && type != SaveDataType::LOCAL_ETC) return;
    auto& files = world().Get<platform::PersistentFiles>();
    // A missing file is normal on a first start and passes without the warning an unreadable one
    // gets.
    if (!files.Exists(strFileName)) return;
    auto text = files.ReadAllText(strFileName);
    // Stands when the file gives no text at all; ReadRecord puts its own reason here when the text
    // does not parse.
    std::string error = "cannot be read";
    if (text) {
        if (type == SaveDataType::LOCAL_BATTLE) {
            // Parsed into a local record first, so a file that fails halfway does not disturb the
            // one in use.
            SaveLocalData_Battle record;
            if (ReadRecord(*text, record, &error)) {
                DropUnknownTakings(record);
                _saveLocalData_Battle = std::make_shared<SaveLocalData_Battle>(std::move(record));
                return;
            }
        } else {
            SaveLocalData_Etc record;
            if (ReadRecord(*text, record, &error)) {
                _saveLocalData_Etc = std::make_shared<SaveLocalData_Etc>(std::move(record));
                return;
            }
        }
    }
    // As if the file were missing: the record keeps what it held (its defaults on a first start).
    platform::LogWarning("GameDataManager: {} is not readable ({}); it counts as absent", strFileName, error);
}

void GameDataManager::DropUnknownTakings(SaveLocalData_Battle& record) const {
    // An entry no table row describes cannot be shown, sold or equipped: it never enters INVEN.
    if (!tables_) return;
    const auto& equipRows = tables_->listEquipmentData;
    const auto& matRows = tables_->listMaterialData;
    auto& equips = record._listAcquireEquip;
    std::erase_if(equips, [&](const EquipPtr& e) {
        // An empty equipment table switches the check off, as it would otherwise drop every item
        // of the run. Null entries are dropped in either case.
        if (e && (equipRows.empty() || std::any_of(equipRows.begin(), equipRows.end(),
                                                   [&](const EquipmentData& row) { return row.No == e->_strNo; })))
            return false;
        platform::LogWarning("GameDataManager: {}: equipment \"{}\" has no table row; the entry is dropped",
                             kFileLocalBattle, e ? e->_strNo : std::string());
        return true;
    });
    auto& mats = record._listAcquireMat;
    // The same rule for materials, judged by their own table.
    std::erase_if(mats, [&](const MatPtr& m) {
        if (m && (matRows.empty() || std::any_of(matRows.begin(), matRows.end(),
                                                 [&](const MaterialData& row) { return row.No == m->_strNo; })))
            return false;
        platform::LogWarning("GameDataManager: {}: material \"{}\" has no table row; the entry is dropped",
                             kFileLocalBattle, m ? m->_strNo : std::string());
        return true;
    });
}

bool GameDataManager::SaveData_Local(SaveDataType type) {
    switch (type) {
        case SaveDataType::LOCAL_BATTLE:
            // The owners go on changing their lists after a snapshot, so the current ones are
            // fetched before each write while the run is shared.
            if (afootShared_) RefreshSharedAfootLists();
            return _saveLocalData_Battle && WriteFile(kFileLocalBattle, platform::ToJsonText(*_saveLocalData_Battle));
        case SaveDataType::LOCAL_ETC:
            return _saveLocalData_Etc && WriteFile(kFileLocalEtc, platform::ToJsonText(*_saveLocalData_Etc));
        case SaveDataType::LOCAL_SETTINGS:
        case SaveDataType::LOCAL_APPDATA:
            // These two records belong to the store, which writes them itself; without a store
            // nothing is written and the answer is false.
            if (auto* store = ServerDataManager::_this.get()) return store->SaveLocalData(type);
            return false;
        default: return false;
    }
}

bool GameDataManager::WriteFile(std::string_view strFileName, std::string_view strJson) {
    // A failed write is logged and returned to the caller; the record in memory is not affected.
    auto status = world().Get<platform::PersistentFiles>().WriteAllText(strFileName, strJson);
    if (!status) platform::LogWarning("GameDataManager: {} not written: {}", strFileName, status.error);
    return status.ok;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the run in progress
// ---------------------------------------------------------------------------------------------

void GameDataManager::RefreshSharedAfootLists() {
    // Copies the lists again from the running game. Where an owner is absent, the list stored
    // earlier stays as it was.
    if (!_saveLocalData_Battle) return;
    if (auto* info = GameInfoManager::_this.get()) {
        _saveLocalData_Battle->_listAcquireEquip = info->GetAcquireEquipForReplay();
        _saveLocalData_Battle->_listAcquireMat = info->GetAcquireMat();
    }
    if (battle_)
        if (auto* used = battle_->UsedRelics()) _saveLocalData_Battle->_listUsedRelic = *used;
}

void GameDataManager::SetAfootGameData() {
    // A challenge run leaves the snapshot of an earlier run untouched, on disk as well as in
    // memory.
    if (GameDataDefine::_eMode == Mode::CHALLENGE) return;
    if (!_saveLocalData_Battle) _saveLocalData_Battle = std::make_shared<SaveLocalData_Battle>();
    auto& r = *_saveLocalData_Battle;
    // With no battle installed the neutral answers are stored, so health, chapter and stage become
    // 0 and do not keep older values.
    BattleRunServices none;
    BattleRunServices& b = battle_ ? *battle_ : none;
    r._iCharacterHP = b.CharacterHp();
    r._iAfootChapter = b.ChapterNum();
    r._iAfootStage = b.CurrentStageNo();
    if (auto* info = GameInfoManager::_this.get()) {
        r._iAcquireExp = info->GetTotalExp();
        r._iAcquireGold = info->GetDropGold();
        r._iAcquireCash = info->GetAcquireCash();
        r._iUsedGold = info->GetUsedGold();
        r._iUsedCash = info->GetUsedCash();
        r._fRelicExp = info->_fRelicExp;
        r._iRelicSelectCount = info->_iRelicSelectCount;
    }
    // Acquired relics are copied here, so the file shows them as of this call. Equipment,
    // materials and used relics are not set here; they come in through RefreshSharedAfootLists
    // during the save.
    r._listAcquireRelic = b.AcquiredRelics();
    r._fVeteranKiller = b.VeteranKiller();
    r._fVeteranSniper = b.VeteranSniper();
    r._bRevive_Chance = b.ReviveChance();
    r._iMode = static_cast<int32_t>(GameDataDefine::_eGameMode);
    r._fSkillGage = b.SkillGage();
    // Must be set before the save, which fetches the owners' lists only while this is true; the
    // other way round the first snapshot would be written with old lists.
    afootShared_ = true;
    SaveData_Local(SaveDataType::LOCAL_BATTLE);
}

bool GameDataManager::ResetAfootGameData() {
    // Created when absent, so that the file is overwritten with an empty run in every case.
    if (!_saveLocalData_Battle) _saveLocalData_Battle = std::make_shared<SaveLocalData_Battle>();
    auto& r = *_saveLocalData_Battle;
    r._iCharacterHP = r._iAfootChapter = r._iAfootStage = r._iAcquireExp = r._iAcquireGold = 0;
    r._iAcquireCash = r._iUsedGold = r._iUsedCash = r._iRelicSelectCount = r._iMode = 0;
    r._iPlayTime_Achieve = r._iKillNormal_Achieve = r._iKillSpecial_Achieve = r._iKillBoss_Achieve = 0;
    r._fRelicExp = r._fSkillGage = r._fVeteranKiller = r._fVeteranSniper = 0;
    // A record merely loaded from disk is not shared yet, and the lists of GameInfoManager and the
    // battle are then left alone.
    if (afootShared_) {
        // The lists were the owners' own: they are emptied for them too.
        if (auto* info = GameInfoManager::_this.get()) {
            info->GetAcquireEquipForReplay().clear();
            info->GetAcquireMat().clear();
        }
        if (battle_)
            if (auto* used = battle_->UsedRelics()) used->clear();
    }
    // Lowered before the save, so that the emptied record is written as it stands and not filled
    // from the owners again.
    afootShared_ = false;
    r._listAcquireEquip.clear();
    r._listAcquireMat.clear();
    r._listAcquireRelic.clear();
    r._listUsedRelic.clear();
    r._listStageList.clear();
    r._listUnlockSlimeNo.clear();
    r._bRevive_Chance = r._bRevive_Chance_Relic = r._bRevivePopup = false;
    r._iRunNo = 0;
    r._bRunOver = false;
    // False means the file was not written: the run is cleared in memory, but the device may still
    // hold the old one.
    return SaveData_Local(SaveDataType::LOCAL_BATTLE);
}

}  // namespace qm
