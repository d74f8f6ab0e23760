/*
 * Adds up a run's gold, cash, materials and equipment in _infoData and moves what the account has
 * no room for into _infoData_ThrowOut; SaveInfo then hands the rest to GameDataManager. The
 * SetInfo methods measure the room against the account at each call, so the account's totals must
 * not yet include the run. Relic experience takes its own path: UseRelicExp compares it with the
 * stage rows loaded by Init, then opens an offer at once or leaves it in pendingOffers_ for a
 * coroutine. SetReplayData refills the run's record from the local battle save.
 */
#include "progress/GameInfoManager.hpp"

#include <algorithm>
#include <limits>

#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/World.hpp"
#include "progress/BattleRunServices.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

BattleRunServices g_noBattle;

// The run's share of an amount under a limit: the clamp's upper bound wins when the room is
// negative, so crediting the run takes the surplus back off the account.
template <typename T>
T ClampToRoom(T value, T room) {
    // The nesting matters: value 5 with room -20 gives -20, while std::clamp is undefined when its
    // upper bound lies below the lower one.
    return std::min(std::max(value, T(0)), room);
}

MatPtr FindMat(std::vector<MatPtr>& list, const std::string& strNo) {
    for (auto& m : list)
        if (m && m->_strNo == strNo) return m;
    return nullptr;
}

}  // namespace

void GameInfoManager::OnDestroy() {
    // Clears the shared reference only while it still points here, so a manager destroyed late
    // does not unregister its successor.
    if (_this.get() == this) _this.reset();
}

BattleRunServices& GameInfoManager::Battle() const {
    auto* gdm = GameDataManager::_this.get();
    return gdm && gdm->BattleServices() ? *gdm->BattleServices() : g_noBattle;
}

void GameInfoManager::Init(int32_t iChapterNo) {
    _listStageDataList.clear();
    if (StageDataManager::_this)
        _listStageDataList =
            StageDataManager::_this->GetStageDataList(iChapterNo, GameDataDefine::GetModeNo());
}

void GameInfoManager::SetInfo_Gold(float fAmount) {
    auto* gdm = GameDataManager::_this.get();
    // Without an account the room is 0, so whatever is gathered goes to the throw-out record.
    const float room = gdm ? static_cast<float>(gdm->_lLimitCoin - gdm->GetTotalGold()) : 0.0f;
    _infoData._fDropGold += (1 + Battle().RelicGoldRate()) * fAmount * GameDataDefine::_gCoinBoostValue;
    // The surplus has to be recorded before the clamp removes it: with 130 gathered and room for
    // 100, 30 is thrown out and 100 stays.
    if (_infoData._fDropGold - room > 0) _infoData_ThrowOut._fDropGold += _infoData._fDropGold - room;
    _infoData._fDropGold = ClampToRoom(_infoData._fDropGold, room);
    const int32_t thrownOut = platform::SaturateInt(static_cast<double>(_infoData_ThrowOut._fDropGold));
    // The battle is told kept plus thrown-out gold, so in that example it still gets 130.
    Battle().SetDropGold(platform::SaturatingAdd(GetDropGold(), thrownOut));
}

void GameInfoManager::SetInfo_Cash(int32_t iAmount) {
    auto* gdm = GameDataManager::_this.get();
    const int64_t room = gdm ? static_cast<int64_t>(gdm->_iLimitJewel) - gdm->GetTotalCash() : 0;
    int64_t cash = static_cast<int64_t>(_infoData._iAcquireCash) + iAmount;
    if (cash > room)
        _infoData_ThrowOut._iAcquireCash = platform::SaturatingAdd(_infoData_ThrowOut._iAcquireCash, cash - room);
    _infoData._iAcquireCash = static_cast<int32_t>(ClampToRoom(cash, room));
}

void GameInfoManager::SetInfo_Material(const std::string& strNo, int32_t iAmount) {
    MatPtr entry = FindMat(_infoData._listDropMaterial, strNo);
    if (entry) {
        entry->_iCount = platform::SaturatingAdd(entry->_iCount, iAmount);
    } else {
        entry = std::make_shared<InGameData_Mat_Info>();
        entry->_strNo = strNo;
        entry->_iCount = iAmount;
        _infoData._listDropMaterial.push_back(entry);
    }
    auto* gdm = GameDataManager::_this.get();
    int32_t room = 0;
    if (gdm) {
        const int32_t owned = gdm->FindGameData_Inven_Mat(strNo)->_iCount;
        // A number without a limit of its own is not capped.
        room = gdm->GetLimit(strNo).value_or(std::numeric_limits<int32_t>::max()) - owned;
    }
    // With a limit of 100, 95 owned and 8 gathered, the room is 5 and the excess 3. The entry is
    // cut to 5 at the end, so the next pickup does not count the same excess again.
    const int32_t excess = std::max(entry->_iCount - room, 0);
    MatPtr thrown = FindMat(_infoData_ThrowOut._listDropMaterial, strNo);
    if (thrown) {
        thrown->_iCount += excess;
    } else {
        thrown = std::make_shared<InGameData_Mat_Info>();
        thrown->_strNo = strNo;
        thrown->_iCount = excess;
        _infoData_ThrowOut._listDropMaterial.push_back(thrown);
    }
    entry->_iCount = ClampToRoom(entry->_iCount, room);
}

void GameInfoManager::SetInfo_Equip(const std::string& strNo) {
    auto* gdm = GameDataManager::_this.get();
    // The pieces gathered earlier in this run count too: they reach the inventory with the run.
    const bool full =
        gdm && gdm->IsOverCountCheck_Equip(1 + static_cast<int32_t>(_infoData._listDropEquip.size()));
    // Without an account or a matching table row the piece is still recorded, with part, class and
    // group left at 0.
    auto piece = std::make_shared<InGameData_Equip_Info>();
    piece->_strNo = strNo;
    if (gdm)
        for (const auto& row : gdm->Tables()->listEquipmentData)
            if (row.No == strNo) {
                piece->_iEquipPart = row.Equip_Part;
                piece->_iClass = row.Class;
                piece->_iGroup = row.Group;
                break;
            }
    piece->_iLv = 1;
    piece->_bUse = false;
    piece->_iLeftRight = 0;
    (full ? _infoData_ThrowOut : _infoData)._listDropEquip.push_back(piece);
}

void GameInfoManager::SetInfo_Item(int32_t iRewardType, const std::string& strNo, int32_t iAmount) {
    if (iRewardType == 42) SetInfo_Material(strNo, iAmount);
    if (iRewardType == 41) SetInfo_Equip(strNo);
    if (AudioManager::_this) AudioManager::_this->PlaySFX("fx_reward");
}

// Makes at most one offer per call; experience beyond the threshold stays in _fRelicExp and counts
// towards the next one.
void GameInfoManager::UseRelicExp(int32_t iExp) {
    _fRelicExp += (1 + Battle().RelicExpRate()) * static_cast<float>(iExp) * GameDataDefine::_gExpBoostValue;
    const int32_t stageNo = Battle().CurrentStageNo();
    const StageData* row = nullptr;
    for (const auto* s : _listStageDataList)
        if (s->Stage_No == stageNo) {
            row = s;
            break;
        }
    // Each offer raises the price of the next: with a constant of 100 and a coefficient of 20, the
    // first costs 100 and the third 140.
    int32_t threshold =
        row ? platform::SaturatingAdd(row->Relic_Exp_Const, platform::SaturatingMul(_iRelicSelectCount, row->Relic_Exp_Coe))
            : 0;
    if (_iRelicSelectCount == 0) {
        auto* gdm = GameDataManager::_this.get();
        if (gdm) {
            const auto& levels = gdm->GetSaveGameData_UserLevel()._listCommonStatLv;
            // Index 6 pairs with the talent of Order 7, and a shorter list means level 0, which
            // changes nothing. At threshold 100, level 2 and an Effect_Value of -0.25, the sum
            // below adds -50 and leaves 50.
            const int32_t level = levels.size() > 6 ? levels[6] : 0;
            for (const auto& talent : gdm->Tables()->listCharacterTalentData)
                if (talent.Order == 7) {
                    threshold = platform::SaturatingAdd(
                        threshold, platform::SaturateInt(static_cast<double>(static_cast<float>(threshold) *
                                                                             static_cast<float>(level) * talent.Effect_Value)));
                    break;
                }
        }
    }
    _iRelicExpStandard = static_cast<float>(threshold);
    // The row test is needed because a missing row leaves the threshold at 0, which would count as
    // reached.
    if (row && _iRelicExpStandard <= _fRelicExp) {
        if (_iRelicSelectCount < std::numeric_limits<int32_t>::max()) ++_iRelicSelectCount;
        _fRelicExp -= _iRelicExpStandard;
        if (world().time().timeScale < 1) {
            // Only an offer that finds none waiting starts the coroutine; later ones just raise
            // the count that its loop reads.
            if (pendingOffers_++ == 0) {
                if (CoroutineManager::_this)
                    CoroutineManager::_this->StartUpdateCoroutine(IEOpenPendingOffers(), gameObject());
                else
                    StartCoroutine(IEOpenPendingOffers());
            }
        } else {
            OpenOffer();
        }
    }
    Battle().SetRelicExpGage(_iRelicExpStandard > 0 ? _fRelicExp / _iRelicExpStandard : 0);
}

void GameInfoManager::OpenOffer() {
    if (GameDataDefine::_eMode == Mode::CHALLENGE)
        Battle().PopupStartRewardTimeAttack();
    else
        Battle().PopupRelicSelect();
}

platform::Routine GameInfoManager::IEOpenPendingOffers() {
    // One offer per frame at full speed: an offer's popup pauses the battle, so the next one
    // waits until that popup has closed.
    platform::Ref<GameInfoManager> self(this);
    // self is tested before pendingOffers_ because the coroutine may run on the CoroutineManager
    // and resume after this object is gone.
    while (self && pendingOffers_ > 0) {
        if (world().time().timeScale >= 1) {
            --pendingOffers_;
            OpenOffer();
        }
        co_yield nullptr;
    }
}

// Meant to run once per run: the totals are not cleared here, so a second call would credit them
// again.
void GameInfoManager::SaveInfo() {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    const int32_t before = gdm->GetUserLv();
    gdm->UseExp(static_cast<int64_t>(_infoData._iAddExp));
    for (const auto& piece : _infoData._listDropEquip) gdm->AddGameData_Inven_Equip(piece);
    for (const auto& mat : _infoData._listDropMaterial) gdm->AddGameData_Inven_Mat(mat);
    gdm->UseGold(GetTotalGold());
    gdm->UseCash(GetTotalCash());
    const int32_t after = gdm->GetUserLv();
    if (after > before) Battle().LogEvent("user_level_up", "userLv", after);
}

void GameInfoManager::SetReplayData() {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveLocalData_Battle) return;
    const SaveLocalData_Battle record = *gdm->_saveLocalData_Battle;  // the lists below may be shared
    // Emptied first, because SetInfo_Equip counts the pieces already listed and SetInfo_Material
    // adds to an entry it finds.
    _infoData._listDropEquip.clear();
    _infoData._listDropMaterial.clear();
    for (const auto& piece : record._listAcquireEquip)
        if (piece) SetInfo_Equip(piece->_strNo);
    for (const auto& mat : record._listAcquireMat)
        if (mat) SetInfo_Material(mat->_strNo, mat->_iCount);
    // These totals are taken as recorded, without the room test that the items above go through
    // again.
    _infoData._iUseGold = record._iUsedGold;
    _infoData._iUseCash = record._iUsedCash;
    _infoData._fDropGold = static_cast<float>(record._iAcquireGold);
    _infoData._iAcquireCash = record._iAcquireCash;
    _infoData._iAddExp = record._iAcquireExp;
}

void GameInfoManager::PlayTime() {
    // The flag covers the time before the first frame adds anything, when _fPlayTime is still 0
    // and a second call would start a second coroutine adding to the same time.
    if (_fPlayTime != 0 || playTimerStarted_) return;
    playTimerStarted_ = true;
    StartCoroutine(IEPlayTime());
}

platform::Routine GameInfoManager::IEPlayTime() {
    while (!Battle().IsChapterClear()) {
        _fPlayTime += world().time().deltaTime;
        Battle().SetTimer(_fPlayTime);
        co_yield nullptr;
    }
}

}  // namespace qm
