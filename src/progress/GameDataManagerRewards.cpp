// GameDataManager: rewards and storage limits, the daily rollover and the daily counters.
#include <algorithm>
#include <limits>

#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Log.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

// The pending amount of one material number in a cap test.
int64_t& Pending(std::vector<std::pair<std::string, int64_t>>& pending, const std::string& no) {
    // The reference points into the vector, so it holds only until a later call appends an entry.
    // Callers use it at once and don't keep it across another call.
    for (auto& [n, v] : pending)
        if (n == no) return v;
    // A number asked for the first time starts at 0, so a caller that only reads gets 0 rather
    // than a missing entry.
    pending.emplace_back(no, 0);
    return pending.back().second;
}

// Tells the cap test which named materials must also leave room for the random picks counted so
// far. A number outside these five is tested without them.
bool IsUpgradeMaterial(const std::string& no) {
    return no == "42001" || no == "42002" || no == "42003" || no == "42004" || no == "42005";
}

// iAmount is added, so a use is passed as a negative number: 5 with -1 gives 4, and 1 with -3
// gives 0. The sum is made in 64 bits because two int32_t values could overflow before the clamp
// is applied.
int32_t ClampCounter(int32_t value, int32_t iAmount) {
    const int64_t v = static_cast<int64_t>(value) + iAmount;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] cap test
// ---------------------------------------------------------------------------------------------

bool GameDataManager::IsAcquireReward(int32_t iType, const std::vector<RewardListData>& listReward) {
    // Codes are kept in the order the overflows are found, which is the order the warning receives
    // them.
    std::vector<int32_t> codes;
    auto add = [&codes](int32_t code) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    // Amounts of one kind add up: two grants that each fit alone may not fit together.
    int64_t gold = 0, cash = 0, energy = 0, items = 0, randomMats = 0;
    std::vector<std::pair<std::string, int64_t>> mats;

    // An entry joins its running sum before the test, so it is judged together with the ones
    // before it, and landing exactly on a cap still fits. With _iLimitEnergy at 99 and 96 held,
    // two entries of 2 give 98, which passes, then 100, which adds code 2. The loop goes on after
    // an overflow so that the warning can name the other kinds too.
    for (const RewardListData& r : listReward) {
        const int32_t code = r._iType;
        if (RewardCode::IsGold(code)) {
            gold += r._iAmount;
            if (_inGameData_Normal._iGold + gold > _lLimitCoin) add(0);
        } else if (RewardCode::IsCash(code)) {
            cash += r._iAmount;
            if (_inGameData_Normal._iCash + cash > _iLimitJewel) add(1);
        } else if (code == RewardCode::Energy) {
            energy += r._iAmount;
            if (_inGameData_Energy._iEnergy + energy > _iLimitEnergy) add(2);
        } else if (code == RewardCode::Material) {
            // The warning code is the entry's position in _dicLimit plus 4, so reordering that
            // list changes the reported codes. A number without an entry there matches nothing and
            // is not limited.
            int32_t index = 4;
            for (const auto& [no, cap] : _dicLimit) {
                if (no == r._strNo) {
                    int64_t& pending = Pending(mats, no);
                    pending += r._iAmount;
                    // The lookup adds an entry with count 0 for a material that is not owned, so
                    // this test can lengthen the inventory list even though it grants nothing.
                    const int64_t owned = FindGameData_Inven_Mat(no)->_iCount;
                    // Covers random picks that stand earlier in the list. Those that come later
                    // are tested against this entry's pending amount in the branch below, so the
                    // order of the two kinds does not matter.
                    const int64_t picks = IsUpgradeMaterial(no) ? randomMats : 0;
                    if (owned + pending + picks > cap) add(index);
                    break;
                }
                ++index;
            }
        } else if (code == RewardCode::RandomMaterial) {
            // Every pick may land on the same material: each owned one must take them all.
            randomMats += r._iAmount;
            for (const MatPtr& m : GetGameData_Inven_Mat_Upgrade()) {
                const auto cap = GetLimit(m->_strNo);
                // Without a cap there is nothing to exceed.
                if (!cap) continue;
                // The code is worked out from the number instead of a position: 42001 gives 1 + 3
                // = 4 and 42005 gives 5 + 3 = 8. This has to agree with the order of _dicLimit,
                // which the branch above counts through.
                if (m->_iCount + Pending(mats, m->_strNo) + randomMats > *cap)
                    add(std::stoi(m->_strNo) % 100 + 3);
            }
        } else {
            items += r._iAmount;
            if (static_cast<int64_t>(_inGameDataInven._listSaveData_Equip.size()) + items > _iLimitEquip) add(3);
        }
    }
    if (codes.empty()) return true;

    AccountServices& services = Services();
    // The warning goes through the lobby's popup manager when there is one, and otherwise through
    // the call that does without it. Both get the same type and codes.
    if (services.LobbyPopupManagerExists())
        services.PopupOpen_LimitWarningPopup(iType, codes);
    else
        services.PopupLimitWarning(iType, codes);
    return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] grant
// ---------------------------------------------------------------------------------------------

void GameDataManager::AcquireRewardBeforeSave(const std::vector<RewardListData>& list) {
    // These lists describe one grant only. Whoever needs the picks later must copy them before the
    // next grant runs, as GrantBeforeSave and the battle reservation do.
    _listBeforeRewardList_Mat.clear();
    _listBeforeRewardList_Equip.clear();
    _listBeforeRewardList_Character.clear();

    // Nothing is checked against the caps here; a caller that must respect them asks
    // IsAcquireReward first. The wallet and energy calls are the NoUI ones because ShowRewardList
    // sets the top bar later, when the reward is shown.
    for (const RewardListData& r : list) {
        const int32_t code = r._iType;
        switch (code) {
            case RewardCode::Gold:
            case RewardCode::Gold2: UseGold_NoUI(r._iAmount); break;
            case RewardCode::GoldPurchase: PurchaseGold_NoUI(r._iAmount); break;
            case RewardCode::Cash:
            case RewardCode::Cash2: UseCash_NoUI(r._iAmount); break;
            case RewardCode::CashPurchase: PurchaseCash_NoUI(r._iAmount); break;
            case RewardCode::Energy: UseEnergy_NoUI(r._iAmount); break;
            case RewardCode::Equip: {
                auto item = InGameData_Equip_Info::Create(r._strNo, *tables_);
                if (!item) platform::LogError("GameDataManager: reward item {} has no equipment row", r._strNo);
                AddGameData_Inven_Equip(item);
                break;
            }
            case RewardCode::Material: AddGameData_Inven_Mat(InGameData_Mat_Info::Create(r._strNo, r._iAmount)); break;
            case RewardCode::Character:
                // A second entry of an owned character would be a duplicate character.
                if (!FindSaveData_Server_Inven_Char(r._strNo))
                    AddSaveData_Inven_Character(InGameData_Character_Info::Create(r._strNo));
                // Recorded even when the character was already owned, so the reward list still
                // shows it.
                _listBeforeRewardList_Character.push_back(r._strNo);
                break;
            default:
                // Random codes are ranges rather than single values, so they are tested here
                // instead of having a case. A code that matches neither test grants nothing.
                if (code == RewardCode::RandomMaterial || RewardCode::IsRandomEquip(code)) GrantRandom(r);
                break;
        }
    }
}

// Draws r._iAmount times from the rows whose Random_Reward_No matches the entry, weighted by Rate.
// Draws are independent, so the same row can come up more than once. What was created is noted in
// the _listBefore lists, because the reward entry itself names only the group and not the items.
void GameDataManager::GrantRandom(const RewardListData& r) {
    std::span<const ShopRandomRewardData> table = tables_->listShopRandomRewardData;
    // The shop manager's rows are preferred while it exists; the table set's own rows serve
    // otherwise.
    if (auto* shop = ShopDataManager::_this.get()) table = shop->GetRandomRewardDataList();
    std::vector<const ShopRandomRewardData*> rows;
    std::vector<float> weights;
    for (const auto& row : table) {
        if (row.Random_Reward_No != r._strNo) continue;
        // Both vectors grow together, so the index chosen from the weights is also the index of
        // the row.
        rows.push_back(&row);
        weights.push_back(row.Rate);
    }
    if (rows.empty()) {
        platform::LogError("GameDataManager: random reward {} has no rows", r._strNo);
        return;
    }
    for (int32_t n = 0; n < r._iAmount; ++n) {
        const int32_t i = static_cast<int32_t>(FunctionManager::Choose(std::span<const float>(weights)));
        // An index outside the rows uses up the draw without granting anything, so fewer than
        // r._iAmount items may result.
        if (i < 0 || i >= static_cast<int32_t>(rows.size())) continue;
        const std::string& no = rows[static_cast<std::size_t>(i)]->Reward_No;
        if (r._iType == RewardCode::RandomMaterial) {
            // The owned list may merge the entry into an existing one; the pick keeps its own.
            AddGameData_Inven_Mat(InGameData_Mat_Info::Create(no, 1));
            _listBeforeRewardList_Mat.push_back(InGameData_Mat_Info::Create(no, 1));
        } else {
            auto item = InGameData_Equip_Info::Create(no, *tables_);
            if (!item) {
                platform::LogError("GameDataManager: random reward item {} has no equipment row", no);
                continue;
            }
            AddGameData_Inven_Equip(item);
            // The same object as in the inventory, not a copy.
            _listBeforeRewardList_Equip.push_back(item);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] grant, upload, show
// ---------------------------------------------------------------------------------------------

std::vector<SaveDataType> GameDataManager::GetRewardSaveTypes(const std::vector<RewardListData>& list) {
    // Flags rather than direct pushes keep a part from being named twice and fix the order
    // whatever the list's order: a material, then gold, then another material gives NORMAL, INVEN.
    bool normal = false, energy = false, inven = false, character = false;
    for (const RewardListData& r : list) {
        const int32_t c = r._iType;
        normal |= RewardCode::IsGold(c) || RewardCode::IsCash(c);
        energy |= c == RewardCode::Energy;
        inven |= c == RewardCode::Equip || c == RewardCode::Material || c == RewardCode::RandomMaterial ||
                 (c >= 201 && c <= 606) || (c >= 9901 && c <= 9906);
        character |= c == RewardCode::Character;
    }
    std::vector<SaveDataType> parts;
    if (normal) parts.push_back(SaveDataType::NORMAL);
    if (energy) parts.push_back(SaveDataType::ENERGY);
    if (inven) parts.push_back(SaveDataType::INVEN);
    if (character) parts.push_back(SaveDataType::CHARACTER);
    return parts;
}

void GameDataManager::AquireReward_SaveFinish(const std::vector<RewardListData>& list,
                                              std::function<void(bool)> actionSaveFinish) {
    // The parts come from the reward codes alone. A caller that changed something else along with
    // the grant, such as PROGRESS, has to use an overload that names the parts.
    AquireReward_SaveFinish(list, std::move(actionSaveFinish), GetRewardSaveTypes(list));
}

std::function<void(bool)> GameDataManager::GrantBeforeSave(const std::vector<RewardListData>& list,
                                                           std::function<void(bool)> actionSaveFinish) {
    // Has to run before the copies below, since it fills the three lists they are taken from.
    AcquireRewardBeforeSave(list);
    // The confirmation of this upload shows this grant, whatever was granted since.
    auto grant = std::make_shared<RewardGrant>();
    grant->list = list;
    grant->completion = std::move(actionSaveFinish);
    grant->mats = _listBeforeRewardList_Mat;
    grant->equips = _listBeforeRewardList_Equip;
    grant->characters = _listBeforeRewardList_Character;
    // The callback asks for the account when it runs, and does nothing if it gets null.
    platform::Ref<GameDataManager> self(this);
    // The grant is held through a shared pointer because a std::function can be copied: all copies
    // then see the same shown flag and the same completion, which is what limits the showing to
    // once.
    return [self, grant](bool bResult) {
        if (GameDataManager* account = self.get()) account->SaveFinishAciton(bResult, *grant);
    };
}

void GameDataManager::AquireReward_SaveFinish(const std::vector<RewardListData>& list,
                                              std::function<void(bool)> actionSaveFinish,
                                              const std::vector<SaveDataType>& listSaveTypes) {
    // GrantBeforeSave runs while the argument is evaluated, so the mirrors already hold the reward
    // when SaveData begins to collect the parts.
    SaveData(GrantBeforeSave(list, std::move(actionSaveFinish)), listSaveTypes);
}

void GameDataManager::AquireReward_SaveFinish(const std::vector<RewardListData>& list,
                                              std::function<void(bool)> actionSaveFinish,
                                              std::function<void()> actionRefused,
                                              const std::vector<SaveDataType>& listSaveTypes) {
    SaveData(GrantBeforeSave(list, std::move(actionSaveFinish)), std::move(actionRefused), listSaveTypes);
}

void GameDataManager::SaveFinishAciton(bool bResult, RewardGrant& grant) {
    // A refused upload leaves the grant in memory and shows nothing; a repeated confirmation of
    // the same request shows and completes nothing more.
    if (!bResult || grant.shown) return;
    // Set before anything is shown, so a confirmation that arrives from within the popup call or
    // the completion stops at the test above.
    grant.shown = true;
    // The caller's completion is let go once it has run: nothing keeps it or can run it again.
    const std::function<void(bool)> completion = std::exchange(grant.completion, nullptr);
    ShowRewardList(grant.list, grant.mats, grant.equips, grant.characters, completion);
}

// Grants nothing itself. It reads the picks of the latest grant, so it must follow the
// AcquireRewardBeforeSave of the same list with no other grant in between; otherwise random
// rewards and characters would be shown from the wrong grant.
void GameDataManager::AquireReward(const std::vector<RewardListData>& list, std::function<void(bool)> actionSaveFinish) {
    ShowRewardList(list, _listBeforeRewardList_Mat, _listBeforeRewardList_Equip, _listBeforeRewardList_Character,
                   actionSaveFinish);
}

// Builds a merged display list from the granted entries and opens it in one popup. Random rewards
// and characters are taken from the three pick lists, which are emptied as they are used, so a
// caller must not expect them to survive.
void GameDataManager::ShowRewardList(const std::vector<RewardListData>& list, std::vector<MatPtr>& mats,
                                     std::vector<EquipPtr>& equips, std::vector<std::string>& characters,
                                     const std::function<void(bool)>& completion) {
    AccountServices& services = Services();
    // Outside the main scene the top bar and the badges are left alone, but the popup and the
    // completion still follow.
    const bool lobby = services.MainSceneExists();
    auto badge = [&](int32_t index) {
        if (lobby) services.NewCheckIndividual(index);
    };
    // The shown list holds its own entries: sums never reach the caller's records.
    std::vector<RewardListData> shown;
    // Compares the exact code, so Gold and GoldPurchase stay two lines although both count as
    // gold. The returned pointer is valid only until the next push_back to shown.
    auto byCode = [&shown](int32_t code) -> RewardListData* {
        for (auto& s : shown)
            if (s._iType == code) return &s;
        return nullptr;
    };
    auto byNumber = [&shown](const std::string& no) -> RewardListData* {
        for (auto& s : shown)
            if (s._strNo == no) return &s;
        return nullptr;
    };

    for (const RewardListData& r : list) {
        const int32_t code = r._iType;
        if (RewardCode::IsGold(code) || RewardCode::IsCash(code) || code == RewardCode::Energy) {
            if (lobby) {
                // Sets the balance as it is now, not the amount of this entry, so several gold
                // entries in a list do not count twice in the top bar.
                if (RewardCode::IsGold(code)) services.SetTopGold(_inGameData_Normal._iGold);
                else if (RewardCode::IsCash(code)) services.SetTopCash(_inGameData_Normal._iCash);
                else services.SetTopStamina(_inGameData_Energy._iEnergy, _iMaxEnergy);
            }
            if (RewardListData* s = byCode(code))
                s->_iAmount += r._iAmount;
            else
                shown.push_back(r);
        } else if (code == RewardCode::Equip) {
            const EquipmentData* row = nullptr;
            for (const auto& e : tables_->listEquipmentData)
                if (e.No == r._strNo) {
                    row = &e;
                    break;
                }
            // Class and group are taken from the table row, as the reward entry need not carry
            // them. Without a row the item is left out of the list.
            if (row) shown.push_back(RewardListData::Create(code, row->No, 1, row->Class, row->Group));
            badge(0);
        } else if (code == RewardCode::Material) {
            if (RewardListData* s = byNumber(r._strNo))
                s->_iAmount += r._iAmount;
            else
                shown.push_back(r);
            badge(6);
        } else if (code == RewardCode::RandomMaterial) {
            // The first pick of a number opens a line with its own count of 1 and further ones add
            // 1, so three picks of 42001 show as one line of 3. If the list also granted 42001 by
            // name, the picks join that line.
            for (const MatPtr& m : mats) {
                if (RewardListData* s = byNumber(m->_strNo))
                    s->_iAmount += 1;
                else
                    shown.push_back(RewardListData::Create(RewardCode::Material, m->_strNo, m->_iCount, 0));
            }
            // The list holds the picks of all random material entries together. The first such
            // entry shows them all, and emptying it keeps a second entry from showing them again.
            mats.clear();
            badge(6);
        } else if (RewardCode::IsRandomEquip(code)) {
            // Equipment is not merged: two picks of the same number stay two lines. The list is
            // emptied afterwards for the same reason as the materials.
            for (const EquipPtr& e : equips)
                shown.push_back(RewardListData::Create(RewardCode::Equip, e->_strNo, 1, e->_iClass, e->_iGroup));
            equips.clear();
            badge(0);
        } else if (code == RewardCode::Character) {
            for (const std::string& no : characters) shown.push_back(RewardListData::Create(code, no, 1, 0));
            characters.clear();
            badge(0);
        }
    }
    // Done after the merging, so what counts is the total: entries of 300 and -300 under one code
    // leave 0 and the line disappears.
    std::erase_if(shown, [](const RewardListData& s) { return s._iAmount <= 0; });

    services.PopupOpen_RewardList(shown);
    // Runs as soon as the popup call returns. The completion may be empty, as it is for rewards
    // kept from the battle.
    if (completion) completion(true);
}

void GameDataManager::ReservationAquireRewardGameSceneToMainScene(const std::vector<RewardListData>& list) {
    AcquireRewardBeforeSave(list);
    // A second list before the lobby opens is kept with the first: both were granted.
    _listReservationAquireReward.insert(_listReservationAquireReward.end(), list.begin(), list.end());
    // The next grant clears the _listBefore lists, so the picks are copied out now to be there
    // when the lobby shows them.
    reservedMats_.insert(reservedMats_.end(), _listBeforeRewardList_Mat.begin(), _listBeforeRewardList_Mat.end());
    reservedEquips_.insert(reservedEquips_.end(), _listBeforeRewardList_Equip.begin(),
                           _listBeforeRewardList_Equip.end());
    reservedCharacters_.insert(reservedCharacters_.end(), _listBeforeRewardList_Character.begin(),
                               _listBeforeRewardList_Character.end());
}

void GameDataManager::PlayReservationAquireReward() {
    if (_listReservationAquireReward.empty()) return;
    // Taken out of the member before showing, so a call made while the popup opens finds nothing
    // to play. The clear afterwards is needed because a moved-from vector is not guaranteed to be
    // empty.
    std::vector<RewardListData> kept = std::move(_listReservationAquireReward);
    _listReservationAquireReward.clear();
    ShowRewardList(kept, reservedMats_, reservedEquips_, reservedCharacters_, nullptr);
    // ShowRewardList empties only the lists whose kind of reward it met. Clearing all three keeps
    // leftovers from being shown with the next battle's rewards.
    reservedMats_.clear();
    reservedEquips_.clear();
    reservedCharacters_.clear();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] daily rollover and daily counters
// ---------------------------------------------------------------------------------------------

bool GameDataManager::TimeOverCheck_Day(bool bSave, std::function<void(bool)> actionSaveFinish) {
    // Without the progress part there is no last reset to compare with and nowhere to keep four of
    // the counters.
    if (!_saveGameDataProgress) return false;
    auto& progress = *_saveGameDataProgress;
    // The game clock's day, never the device's calendar; an unreadable last reset reads as the
    // earliest time, a day change, as it does at sign-in.
    if (!AccountClock::IsLaterDay(AccountClock::Now(), AccountClock::Read(progress._strLastLoginTime))) return false;

    // Refilled, not added to: what was left yesterday does not carry over.
    progress._iChallenge_TimeAttackCount = _iTimeAttack;
    progress._iChallenge_DailyDungeon = _iDailyDungeon;
    // With the default allowance of 5, a player who had 2 left gets 5, not 7.
    progress._iReviveAd = _iReviveAd;
    progress._iStageFinishAd = _iStageFinishAd;
    // This counter lives in the energy mirror, unlike the other four, which is why the save below
    // names ENERGY as well as PROGRESS.
    _inGameData_Energy._iPurchaseEnergyAd = _iPurchaseEnergyAd;
    // Without the new stamp, the next call on the same day would refill the counters again.
    progress._strLastLoginTime = AccountClock::Write(AccountClock::Now());

    // With bSave false the refill stays in memory and the completion is dropped without being
    // called; a true result then tells the caller that both parts still have to be uploaded.
    if (bSave) SaveDataToServer(std::move(actionSaveFinish), {SaveDataType::PROGRESS, SaveDataType::ENERGY});
    return true;
}

// Does nothing until InitData has provided the progress part. Nothing is uploaded here, so the
// caller has to save PROGRESS.
void GameDataManager::UseReviveAd(int32_t iAmount) {
    if (_saveGameDataProgress) _saveGameDataProgress->_iReviveAd = ClampCounter(_saveGameDataProgress->_iReviveAd, iAmount);
}

void GameDataManager::UseStageFinishAd(int32_t iAmount) {
    if (_saveGameDataProgress)
        _saveGameDataProgress->_iStageFinishAd = ClampCounter(_saveGameDataProgress->_iStageFinishAd, iAmount);
}

// Needs no null test because the mirror is a member object. The change reaches the server with the
// next upload of ENERGY.
void GameDataManager::UsePurchaseEnergyAd(int32_t iAmount) {
    _inGameData_Energy._iPurchaseEnergyAd = ClampCounter(_inGameData_Energy._iPurchaseEnergyAd, iAmount);
}

}  // namespace qm
