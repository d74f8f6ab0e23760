/*
 * Keeps the equipped slots, the grid of unequipped items and the stat figures in step with the
 * item list held by GameDataManager, where `_bUse` and `_iLeftRight` say what is worn and on which
 * side. Equipping or removing first changes those flags, then EquipAuto and CreateLine derive the
 * slots and the grid from them, so the flags must be set before a rebuild starts. The grid is
 * filled by a coroutine that pauses between batches; a build and a re-sort share one handle and
 * one generation number, so starting either ends the other. The ring popup finishes the equips
 * that Equip can't decide alone and calls back into the inventory.
 */
#include "equipment_shop/MainScene_Inventory.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>

#include "battle/EquipmentManager.hpp"
#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "equipment_shop/MainScene_Forge.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/RoutineRunner.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

using namespace equipui;

namespace {
GameDataManager* Gdm() { return GameDataManager::_this.get(); }
const EquipmentManager* Em() { return EquipmentManager::_this.get(); }
const PlayerDataManager* Pdm() { return PlayerDataManager::_this.get(); }

// Drops the fraction towards zero, so 99.9 gives 99 and -1.5 gives -1; the stat figures are cut,
// not rounded.
int32_t Trunc(float v) { return static_cast<int32_t>(std::trunc(v)); }
}  // namespace

// ---- [SECTION] set-up and opening

void MainScene_Inventory::Awake() { _this = this; }
void MainScene_Inventory::OnDestroy() {
    // Only the instance that `_this` still points to clears it, so destroying an older one doesn't
    // drop a newer one that has since run Awake.
    if (_this.get() == this) _this.reset();
}

void MainScene_Inventory::Init() {
    Show(_goInventory, false);
    _listInvenSlot_Equip.clear();
    for (auto& s : _listEquipedSlot)
        if (auto* slot = s.get()) slot->SetDataEquip(nullptr);
    EquipAuto();
    if (auto* forge = _scrForge.get()) {
        forge->gameObject()->SetActive(false);
        forge->Init();
    }
    ShowOf(_scrRingSelect, false);
    Show(_goForgePossible, false);
    Show(_goCharacterLvUpPossible, false);
    SetSortLabel();
}

// ResetCharacter comes first because it may hand the use flag to the default character, and
// ResetStat reads that flag to choose whose stats to work out.
void MainScene_Inventory::OpenInventory() {
    ResetCharacter(0);
    EquipAuto();
    CreateLine();
    ResetStat();
    TutorialCheck();
    if (auto* s = _scroll.get()) s->SetValue(0.99f);
    SetSortLabel();
    // One owned character that can level up is enough for the mark; once one is found, the rest
    // are no longer tested.
    bool any = false;
    if (auto* gdm = Gdm())
        for (const auto& c : gdm->GetSaveData_Server_Inven_Char()) any = any || IsLvUpPossible(c);
    Show(_goCharacterLvUpPossible, any);
}

// Redraws slots, grid and figures from the current flags without changing any item. The scrollbar
// is moved only when `bChange` is set, so a redraw after a small change leaves the player's place
// alone.
void MainScene_Inventory::CreateLine_Invoke(bool bChange) {
    if (bChange)
        if (auto* s = _scroll.get()) s->SetValue(1);
    EquipAuto();
    CreateLine();
    ResetStat();
}

void MainScene_Inventory::SetSortLabel() {
    auto texts = Locals({"local0076", "local0032", "local0033"});
    SetText(_txtSortType, fmt::format("{} : {}", texts[0], _iSortType == 0 ? texts[1] : texts[2]));
}

void MainScene_Inventory::TutorialCheck() {
    if (auto* gdm = Gdm(); gdm && !gdm->IsTutorial(TUTORIAL_TYPE::Inven))
        lobbylinks::StartMainTutorial(static_cast<int32_t>(TUTORIAL_TYPE::Inven));
}

// Rebuilds the equipped slots from the item flags alone. They are emptied first, so an item no
// longer in use doesn't linger in its slot.
void MainScene_Inventory::EquipAuto() {
    for (auto& s : _listEquipedSlot)
        if (auto* slot = s.get()) slot->SetDataEquip(nullptr);
    auto* gdm = Gdm();
    if (!gdm) return;
    for (const auto& item : gdm->GetGameData_Inven_Equip()) {
        if (!item->_bUse) continue;
        Inventory_Slot* target = nullptr;
        for (auto& s : _listEquipedSlot) {
            auto* slot = s.get();
            // Slots count parts from 0 and items from 1, so an item of part 4 looks for a slot
            // whose part is 3.
            if (!slot || slot->_iEquipedPart != item->_iEquipPart - 1) continue;
            // Part 4 has two slots, so the side must match as well: -1 is left and 1 is right. An
            // item of this part whose side matches neither slot is shown in none.
            if (item->_iEquipPart == 4 && slot->_iLeftRight != item->_iLeftRight) continue;
            target = slot;
            break;
        }
        if (!target) continue;
        target->SetDataEquip(item);
        target->SetExclamationMark(IsForgePossible(item->_iGroup, item->_iClass));
        target->SetLvUpMark(IsLvUpPossible_Equip(item->_iLv, item->_strNo));
    }
}

// ---- [SECTION] grid build and re-sort

void MainScene_Inventory::StopGridRoutines() {
    // The generation moves on before the routine is stopped, so anything that compares an older
    // number with `gridGen_` already finds them different.
    ++gridGen_;
    if (gridRoutine_) world().routines().Stop(gridRoutine_);
    gridRoutine_ = {};
    // Both flags are dropped here because the one handle may belong to either a build or a
    // re-sort; the caller then raises the flag of the routine it starts.
    _bCreateLine = false;
    _bGridResort = false;
}

Inventory_Slot* MainScene_Inventory::NewGridSlot() {
    return NewInventorySlot(*this, _prefInvenSlot, _rectContent.get() ? _rectContent->transform() : nullptr);
}

void MainScene_Inventory::CreateLine() {
    // A request while a build runs is not dropped: the newer build takes the grid over, so an
    // item moved while the older one paused is not lost from it.
    StopGridRoutines();
    _bCreateLine = true;
    const uint32_t gen = gridGen_;
    gridRoutine_ = StartCoroutine(IECreateLine(gen));
    // With no routine to lower the flag later, it is lowered here, or BtnSort would go on
    // believing that a build runs. The generation test leaves the flag alone if a newer request
    // has taken over during the start.
    if (!gridRoutine_ && gridGen_ == gen) _bCreateLine = false;
}

platform::Routine MainScene_Inventory::IECreateLine(uint32_t gen) {
    // The guard gets the live generation by name and this routine's own number by value; the two
    // differ as soon as StopGridRoutines has run again.
    BuildFlagGuard guard{_bCreateLine, gridGen_, gen};
    auto* gdm = Gdm();
    if (!gdm) co_return;
    std::vector<EquipPtr> grid;
    // Worn items stay out of the grid, which is why `_bUse` has to be right before CreateLine is
    // called.
    for (const auto& item : gdm->GetGameData_Inven_Equip())
        if (!item->_bUse) grid.push_back(item);
    grid = Sort(grid);
    auto etc = gdm->GetSaveLocalData_Etc();
    bool lookedForNew = false;
    bool forgeDue = false;

    // Surplus slots go from the front of the list.
    const size_t surplus = _listInvenSlot_Equip.size() > grid.size() ? _listInvenSlot_Equip.size() - grid.size() : 0;
    for (size_t i = 0; i < surplus; ++i)
        if (auto* slot = _listInvenSlot_Equip[i].get()) {
            slot->gameObject()->SetActive(false);
            world().Destroy(slot->gameObject());
        }
    // The remaining slots move down and are refilled in order below. With 50 slots and 47 items,
    // the first 3 go and the old fourth slot becomes index 0.
    _listInvenSlot_Equip.erase(_listInvenSlot_Equip.begin(), _listInvenSlot_Equip.begin() + surplus);

    // Fusion counts over the whole inventory, taken again after every pause.
    std::map<std::pair<int32_t, int32_t>, int32_t> counts;
    // Worn items are counted too, unlike in the grid list, so two loose copies and a worn one of
    // the same group and class make 3 and mark the loose ones.
    auto recount = [&] {
        counts.clear();
        for (const auto& item : gdm->GetGameData_Inven_Equip()) ++counts[{item->_iGroup, item->_iClass}];
    };
    recount();

    for (size_t i = 0; i < grid.size(); ++i) {
        // Existing slots are reused and new ones are made only past the end of the list. A slot
        // that couldn't be made leaves an empty entry, which the test below skips.
        if (i >= _listInvenSlot_Equip.size()) _listInvenSlot_Equip.emplace_back(NewGridSlot());
        Inventory_Slot* slot = _listInvenSlot_Equip[i].get();
        if (!slot) continue;
        const EquipPtr& item = grid[i];
        slot->gameObject()->SetActive(true);
        slot->SetDataEquip(item);
        // With an empty list of new items SetNewAlarm isn't called at all, and `lookedForNew`
        // stays false, so nothing is cleared or saved at the end.
        if (etc && !etc->_listNewEquip.empty()) {
            lookedForNew = true;
            const bool isNew = std::find(etc->_listNewEquip.begin(), etc->_listNewEquip.end(), item) !=
                               etc->_listNewEquip.end();
            slot->SetNewAlarm(isNew);
        }
        // Fusion takes three of the same group and class, and class 6 is the last, so a count of 2
        // gives no mark and a count of 3 does.
        const bool forge = item->_iClass < 6 && counts[{item->_iGroup, item->_iClass}] > 2;
        slot->SetExclamationMark(forge);
        slot->SetLvUpMark(IsLvUpPossible_Equip(item->_iLv, item->_strNo));
        forgeDue = forgeDue || forge;
        // Spreads the work over time. With 100 items it pauses after indexes 40 and 80, so the
        // first batch holds 41 slots; index 0 is left out because 0 is also a multiple of the
        // batch size.
        if (i > 0 && i % kBatch == 0) {
            co_yield _wait;
            recount();
        }
    }
    Show(_goForgePossible, forgeDue);
    _bCreateLine = false;
    Trace(*this, fmt::format("inventory: grid built, {} items{}", grid.size(), forgeDue ? ", some can be fused" : ""));
    // Reached only when the build runs to its end. A build that is replaced midway leaves the list
    // of new items as it was, so the next one can still mark them.
    if (lookedForNew && etc) {
        etc->_listNewEquip.clear();
        gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    }
}

void MainScene_Inventory::GridResort() {
    StopGridRoutines();
    _bGridResort = true;
    const uint32_t gen = gridGen_;
    gridRoutine_ = StartCoroutine(IEResort(gen));
    if (!gridRoutine_ && gridGen_ == gen) _bGridResort = false;
}

platform::Routine MainScene_Inventory::IEResort(uint32_t gen) {
    BuildFlagGuard guard{_bGridResort, gridGen_, gen};
    std::vector<EquipPtr> items;
    // The items come from the slots and not from the inventory, so this only reorders what the
    // grid already holds. Every slot is hidden until its new item has been set.
    for (auto& s : _listInvenSlot_Equip) {
        auto* slot = s.get();
        if (!slot) continue;
        if (slot->_dataSave_Equip) items.push_back(slot->_dataSave_Equip);
        slot->gameObject()->SetActive(false);
    }
    items = Sort(items);
    std::map<std::pair<int32_t, int32_t>, int32_t> counts;
    for (const auto& item : items) ++counts[{item->_iGroup, item->_iClass}];
    // Empty slots give nothing, so the items may be fewer than the slots.
    std::vector<platform::Ref<Inventory_Slot>> live;
    // Dead references are taken out so that slot index and item index line up in the loop below.
    for (auto& s : _listInvenSlot_Equip)
        if (s.get()) live.push_back(s);
    _listInvenSlot_Equip = live;
    for (size_t i = 0; i < items.size() && i < _listInvenSlot_Equip.size(); ++i) {
        // Pauses before every slot but the first, so 5 items take 4 pauses and appear one after
        // another.
        if (i > 0) co_yield nullptr;
        Inventory_Slot* slot = _listInvenSlot_Equip[i].get();
        // The slot is looked up and tested again after each pause, since it may have been
        // destroyed in the meantime.
        if (!slot) continue;
        const EquipPtr& item = items[i];
        slot->SetDataEquip(item);
        slot->SetExclamationMark(item->_iClass < 6 && counts[{item->_iGroup, item->_iClass}] > 2);
        slot->gameObject()->SetActive(true);
    }
    // Surplus slots are destroyed, not just dropped from the list.
    for (size_t i = items.size(); i < _listInvenSlot_Equip.size(); ++i)
        if (auto* slot = _listInvenSlot_Equip[i].get()) world().Destroy(slot->gameObject());
    if (_listInvenSlot_Equip.size() > items.size()) _listInvenSlot_Equip.resize(items.size());
    _bGridResort = false;
}

// Works on a copy, so the caller's list keeps its order. Sort type 0 puts class first and type 1
// puts part first; any other value returns the items as they came. Items equal in every key may
// land in either order, because std::sort isn't stable.
std::vector<EquipPtr> MainScene_Inventory::Sort(const std::vector<EquipPtr>& list) const {
    std::vector<EquipPtr> out = list;
    if (_iSortType == 0) {
        std::sort(out.begin(), out.end(), [](const EquipPtr& a, const EquipPtr& b) {
            // Highest class first, then lowest group, then highest level: class 5 group 2 comes
            // before class 4 group 1, and within one group and class level 9 comes before level 3.
            if (a->_iClass != b->_iClass) return a->_iClass > b->_iClass;
            if (a->_iGroup != b->_iGroup) return a->_iGroup < b->_iGroup;
            return a->_iLv > b->_iLv;
        });
    } else if (_iSortType == 1) {
        std::sort(out.begin(), out.end(), [](const EquipPtr& a, const EquipPtr& b) {
            // The part leads here, lowest first, so a class 1 item of part 1 still comes before a
            // class 5 item of part 2.
            if (a->_iEquipPart != b->_iEquipPart) return a->_iEquipPart < b->_iEquipPart;
            if (a->_iClass != b->_iClass) return a->_iClass > b->_iClass;
            if (a->_iGroup != b->_iGroup) return a->_iGroup < b->_iGroup;
            return a->_iLv > b->_iLv;
        });
    }
    return out;
}

// ---- [SECTION] marks

bool MainScene_Inventory::IsForgePossible(int32_t iGroup, int32_t iClass) const {
    auto* gdm = Gdm();
    if (!gdm || iClass >= 6) return false;
    int32_t n = 0;
    // Counts worn and loose items alike, walking the whole inventory on each call. IECreateLine
    // uses a map of counts instead, so it needn't repeat this walk for every item.
    for (const auto& item : gdm->GetGameData_Inven_Equip())
        if (item->_iGroup == iGroup && item->_iClass == iClass) ++n;
    return n > 2;
}

bool MainScene_Inventory::IsLvUpPossible_Equip(int32_t iLv, const std::string& strNo) const {
    auto* gdm = Gdm();
    auto* em = Em();
    if (!gdm || !em) return false;
    const EquipmentUpgradeCost* cost = em->FindEquipUgradeData(iLv);
    const EquipmentData* row = em->FindEquipment(strNo);
    if (!cost || !row) return false;  // a missing row shows no mark
    const MatPtr mat = gdm->FindGameData_Inven_Mat(row->Material);
    // All four conditions must hold, and the exact price is enough. For a cost of 3 material and
    // 500 coins with a top level of 20, an item at level 19 passes with exactly those amounts,
    // while one at level 20 never does.
    return mat && mat->_iCount >= cost->Material && gdm->GetTotalGold() >= cost->Coin && iLv < row->Max_Lv;
}

// Like the equipment check, but the limit is the user's own level: a character at level 7 needs a
// user of level 8 or more. A character whose row isn't open gets no mark.
bool MainScene_Inventory::IsLvUpPossible(const CharacterPtr& character) const {
    auto* gdm = Gdm();
    auto* pdm = Pdm();
    if (!character || !gdm || !pdm) return false;
    const CharacterData* row = pdm->FindPlayerNormalData(character->_strNo);
    if (!row || row->Is_Open != 1) return false;
    const CharacterUpgradeData* up = pdm->FindPlayerUpgradeData(character->_iLv);
    if (!up) return false;
    // Characters all draw on this one material number, whereas an item names its material in its
    // own row.
    const MatPtr mat = gdm->FindGameData_Inven_Mat("43004");
    return mat && mat->_iCount >= up->Material && gdm->GetTotalGold() >= up->Coin && character->_iLv < gdm->GetUserLv();
}

// ---- [SECTION] equip and remove

void MainScene_Inventory::Equip(Inventory_Slot* slot) {
    if (!slot || !slot->_dataSave_Equip) return;
    // Held separately because the grid slot is emptied or given the old item before the flags and
    // the trace are done with this one.
    const EquipPtr item = slot->_dataSave_Equip;
    // The number of slots for the part decides the path: one is filled or swapped, two means a
    // side has to be found, and any other number leaves everything as it was.
    std::vector<Inventory_Slot*> targets;
    for (auto& s : _listEquipedSlot)
        if (auto* e = s.get(); e && e->_iEquipedPart == item->_iEquipPart - 1) targets.push_back(e);
    if (targets.size() == 1) {
        Inventory_Slot* target = targets[0];
        if (const EquipPtr old = target->_dataSave_Equip) {
            target->SetDataEquip(item);
            target->SetLvUpMark(IsLvUpPossible_Equip(item->_iLv, item->_strNo));
            // In a swap the old item takes over the grid slot of the new one, so the number of
            // grid items stays the same and no rebuild is started.
            slot->SetDataEquip(old);
            item->_bUse = true;
            item->_iLeftRight = 0;
            old->_bUse = false;
            old->_iLeftRight = 0;
            target->EquipEffect();
        } else {
            target->SetDataEquip(item);
            // Set before DeleteSlot starts the rebuild; otherwise the build would still find the
            // item unused and show it in the grid as well as on the character.
            item->_bUse = true;
            item->_iLeftRight = 0;
            target->EquipEffect();
            target->SetLvUpMark(IsLvUpPossible_Equip(item->_iLv, item->_strNo));
            DeleteSlot(slot);
        }
        ResetCharacter(2);
    } else if (targets.size() == 2) {
        Inventory_Slot* left = targets[0];
        Inventory_Slot* right = targets[1];
        const bool leftFree = !left->_dataSave_Equip, rightFree = !right->_dataSave_Equip;
        // True when exactly one side is free, and that side is taken without asking. With both
        // free or both taken the choice belongs to the player.
        if (leftFree != rightFree) {
            Inventory_Slot* target = leftFree ? left : right;
            target->SetDataEquip(item);
            item->_bUse = true;
            item->_iLeftRight = leftFree ? -1 : 1;
            target->EquipEffect();
            target->SetLvUpMark(IsLvUpPossible_Equip(item->_iLv, item->_strNo));
            DeleteSlot(slot);
        } else {
            if (auto* ring = _scrRingSelect.get()) {
                Trace(*this, "inventory: ring side asked");
                ring->SetIcon(left, right, slot);
                ring->gameObject()->SetActive(true);
            }
            // Nothing has been equipped yet, so the trace and the sound below are skipped; BtnRing
            // makes the change once a side is picked.
            return;
        }
    } else {
        return;
    }
    Trace(*this, fmt::format("inventory: equipped {} (part {}{})", item->_strNo, item->_iEquipPart,
                             item->_iEquipPart == 4 ? (item->_iLeftRight < 0 ? ", left" : ", right") : ""));
    PlaySfx("fx_equipment_install");
}

// Takes off the item in the slot. The part and side are read first, and AddSlot then frees the
// item before the grid build collects the unused ones.
void MainScene_Inventory::Disarm(Inventory_Slot* slot) {
    if (!slot || !slot->_dataSave_Equip) return;
    const int32_t part = slot->_dataSave_Equip->_iEquipPart;
    const int32_t side = slot->_iLeftRight;
    AddSlot(slot);
    // Parts 1 to 4 are found by position, so `_listEquipedSlot` must hold parts 1 to 3 at indexes
    // 0 to 2, the left ring at 3 and the right ring at 4. Part 4 with side 1 gives index 4; with a
    // side of 0 it gives -1 and no slot is emptied. Part 5 is searched for by its part number
    // instead.
    int32_t index = -1;
    if (part >= 1 && part <= 3) index = part - 1;
    else if (part == 4) index = side == -1 ? 3 : (side == 1 ? 4 : -1);
    Inventory_Slot* target = nullptr;
    if (part == 5) {
        for (auto& s : _listEquipedSlot)
            if (auto* e = s.get(); e && e->_iEquipedPart == 4) target = e;
    } else if (index >= 0 && index < static_cast<int32_t>(_listEquipedSlot.size())) {
        target = _listEquipedSlot[index].get();
    }
    if (target) target->SetDataEquip(nullptr);
    Trace(*this, fmt::format("inventory: removed part {}", part));
    ResetCharacter(2);
    PlaySfx("fx_equipment_uninstall");
}

// Destroys no slot itself: it empties the given one and asks for a new build, which removes any
// surplus. The item's `_bUse` must already be set, or the build brings it back.
void MainScene_Inventory::DeleteSlot(Inventory_Slot* slot) {
    if (slot) slot->SetDataEquip(nullptr);
    CreateLine();
}

// Adds no slot itself: it marks the item as unused with no side, and the build started here then
// gives it a place in the grid.
void MainScene_Inventory::AddSlot(Inventory_Slot* slot) {
    if (slot && slot->_dataSave_Equip) {
        slot->_dataSave_Equip->_bUse = false;
        slot->_dataSave_Equip->_iLeftRight = 0;
    }
    CreateLine();
}

// ---- [SECTION] model

void MainScene_Inventory::ResetCharacter(int32_t iAnimNum) {
    auto* gdm = Gdm();
    auto* pdm = Pdm();
    if (!gdm) return;
    // The first character flagged as in use counts, here and in WorkStats, so both settle on the
    // same one should several be flagged.
    CharacterPtr inUse;
    for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
        if (c->_bUse) {
            inUse = c;
            break;
        }
    if (!inUse || !pdm || !pdm->FindPlayerNormalData(inUse->_strNo)) {
        // The character in use has no row (or none is in use): the default one takes its place.
        if (inUse) inUse->_bUse = false;
        inUse = gdm->FindSaveData_Server_Inven_Char("10001");
        if (inUse) inUse->_bUse = true;
        // Saved only when the default had to step in; on the usual path nothing is written.
        gdm->SaveData({SaveDataType::CHARACTER});
    }
    lobbylinks::SetInvenChar_Return(inUse ? inUse->_strNo : "10001", _transChar.get() ? _transChar->transform() : nullptr, iAnimNum, -1);
}

// ---- [SECTION] stat summary

MainScene_Inventory::Stats MainScene_Inventory::WorkStats() const {
    // Starts at zero throughout, and is returned like that when a manager, the character in use or
    // its row can't be found.
    Stats s;
    auto* gdm = Gdm();
    auto* pdm = Pdm();
    auto* em = Em();
    if (!gdm || !pdm) return s;
    CharacterPtr inUse;
    for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
        if (c->_bUse) {
            inUse = c;
            break;
        }
    const CharacterData* r = inUse ? pdm->FindPlayerNormalData(inUse->_strNo) : nullptr;
    if (!r) return s;
    const int32_t L = inUse->_iLv;
    float sHP = 0, sAt = 0, sHPRate = 0, sAtRate = 0, sCrit = 0, sDodge = 0;
    // The rows found for this level are added together: flat amounts and rates are kept apart
    // because the rates multiply the flat total afterwards.
    for (const CharacterStatData* row : pdm->FindPlayerStatData(inUse->_strNo, L)) {
        sHP += static_cast<float>(row->HP);
        sAt += static_cast<float>(row->At);
        sHPRate += row->HP_Rate;
        sAtRate += row->At_Rate;
        sCrit += row->Critical_Chance;
        sDodge += row->Dodge_Chance;
    }
    // Base plus growth for each level above the first plus the flat bonus, all times the rate.
    // With HP 100, HP_Up 10, level 5, a bonus of 20 and a rate of 0.5 this is (100 + 40 + 20) *
    // 1.5 = 240.
    int32_t hp = Trunc((1 + sHPRate) * (static_cast<float>(r->HP + r->HP_Up * (L - 1)) + sHP));
    int32_t at = Trunc((1 + sAtRate) * (static_cast<float>(r->At + r->At_Up * (L - 1)) + sAt));
    float crit = r->Critical_Chance + sCrit;
    float dodge = r->Dodge_Chance + sDodge;
    float hpRate = 0, atRate = 0, speedRate = 0, speed = 0;
    bool weapon = false;
    // Part 1 is the weapon. The character adds nothing to `speed`, so with none worn the bare row
    // stands in; without it attack speed would come from the other worn items alone.
    for (const auto& item : gdm->GetGameData_Inven_Equip())
        weapon = weapon || (item->_bUse && item->_iEquipPart == 1);
    if (!weapon && em)
        if (const EquipmentData* bare = em->FindEquipment(EquipmentManager::kNoWeaponNo)) {
            hp += bare->HP;
            at += bare->At;
            crit += bare->Critical_Chance;
            dodge += bare->Dodge_Chance;
            hpRate += bare->HP_Rate;
            atRate += bare->At_Rate;
            speedRate += bare->At_Speed_Rate;
            speed += bare->At_Speed;
        }
    for (const auto& item : gdm->GetGameData_Inven_Equip()) {
        // Loose items don't count, and neither does part 5, even when worn.
        if (!item->_bUse || item->_iEquipPart == 5 || !em) continue;
        const EquipmentData* e = em->FindEquipment(item->_strNo);
        if (!e) continue;  // an item without a row adds nothing
        // Growth starts at the second level, so an item at level 1 adds just its base value.
        hp += e->HP + e->HP_Up * (item->_iLv - 1);
        at += e->At + e->At_Up * (item->_iLv - 1);
        crit += e->Critical_Chance;
        dodge += e->Dodge_Chance;
        hpRate += e->HP_Rate;
        atRate += e->At_Rate;
        speedRate += e->At_Speed_Rate;
        speed += e->At_Speed;
    }
    // The equipment rates apply to character and items together, after the character's own rates
    // were applied and cut: an attack of 240 with a rate of 0.25 shows 300.
    s.at = static_cast<float>(Trunc((1 + atRate) * static_cast<float>(at)));
    // The rate scales the summed speed before the factor of 60: a speed of 1.5 with a rate of 0.5
    // gives 135.
    s.ats = static_cast<float>(Trunc(speed * (1 + speedRate) * 60));
    s.hp = static_cast<float>(Trunc((1 + hpRate) * static_cast<float>(hp)));
    // Chances are held as fractions and shown as percentages, so 0.25 becomes 25.
    s.cri = crit * 100;
    s.dodge = dodge * 100;
    return s;
}

void MainScene_Inventory::ResetStat() {
    const Stats s = WorkStats();
    Trace(*this, fmt::format("inventory: attack {} speed {} HP {} critical {}% dodge {}%", s.at, s.ats, s.hp,
                             General(s.cri), General(s.dodge)));
    // This order must match `pre` below and the texts in `_txtStats`; the last two entries are the
    // percentages.
    const float values[5] = {s.at, s.ats, s.hp, s.cri, s.dodge};
    float* pre[5] = {&_fPreAt, &_fPreAts, &_fPreHp, &_fPreCri, &_fPreDodge};
    for (int i = 0; i < 5; ++i) {
        const bool percent = i >= 3;
        // -100000 means that no value has been shown yet, so the first one is written straight
        // away. Later calls pass the previous value to NumberRolling as well. The exact comparison
        // works because a float holds this number without rounding.
        if (*pre[i] == -100000) {
            SetText(_txtStats[i], percent ? General(values[i]) + "%" : std::to_string(static_cast<int64_t>(values[i])));
        } else if (auto* t = _txtStats[i].get()) {
            FunctionManager::NumberRolling(t, values[i], *pre[i], false, percent ? "%" : "");
        }
        *pre[i] = values[i];
    }
}

// ---- [SECTION] buttons

void MainScene_Inventory::BtnSort() {
    // A press during a re-sort is ignored, so the order can't change while slots are still being
    // filled. During a build the press counts.
    if (_bGridResort) return;
    _iSortType = _iSortType == 0 ? 1 : 0;
    SetSortLabel();
    Trace(*this, fmt::format("inventory: sorted by {}", _iSortType == 0 ? "class" : "part"));
    // The re-sort reorders what the grid holds; a grid still being built is rebuilt instead, in
    // the new order, rather than re-sorting half of it.
    if (_bCreateLine) CreateLine();
    else GridResort();
}

void MainScene_Inventory::BtnForge() {
    Show(_goInventory, false);
    lobbylinks::ShowBottom2(false);
    lobbylinks::DisableTop();
    if (auto* forge = _scrForge.get()) {
        forge->gameObject()->SetActive(true);
        forge->SetData();
    }
}

void MainScene_Inventory::BtnCharacter() {
    lobbylinks::DisablePopup();
    lobbylinks::OpenMid_PCSelect();
}

void MainScene_Inventory::BtnMat() { lobbylinks::OpenInvenMat(); }

// ---- [SECTION] bulk fusion

int32_t MainScene_Inventory::AutoForge(int32_t iGroup, int32_t iClass) {
    // Fuses all it can of one group and class and returns how many items were made. Slots and grid
    // aren't redrawn here.
    auto* gdm = Gdm();
    auto* em = Em();
    if (!gdm || iClass >= 6) return 0;
    std::vector<EquipPtr> items;
    for (const auto& item : gdm->GetGameData_Inven_Equip())
        if (item->_iGroup == iGroup && item->_iClass == iClass) items.push_back(item);
    // Highest level first, so the item kept from each three is the one with the highest level
    // among them.
    std::stable_sort(items.begin(), items.end(), [](const EquipPtr& a, const EquipPtr& b) { return a->_iLv > b->_iLv; });
    // Without a row for the next class nothing can be made: fuse nothing rather than delete.
    const EquipmentData* next = em ? em->FindEquipment(iGroup, iClass + 1) : nullptr;
    if (!next) return 0;
    // Whole threes only. With levels 9, 7, 5, 4, 3, 2, 1 this is 2: the items at 9 and 4 move up a
    // class and keep their level, those at 7, 5, 3 and 2 are deleted, and the one at 1 is left
    // over.
    const int32_t n = static_cast<int32_t>(items.size()) / 3;
    for (int32_t j = 0; j < n; ++j) {
        items[3 * j]->_iClass += 1;
        // Class and number change together, because the row lookups by `_strNo` would otherwise
        // still find the old class.
        items[3 * j]->_strNo = next->No;
        gdm->DeleteGameData_Inven_Equip(items[3 * j + 1]);
        gdm->DeleteGameData_Inven_Equip(items[3 * j + 2]);
    }
    if (n > 0) gdm->SaveData({SaveDataType::INVEN});
    return n;
}

// ---- [SECTION] ring choice

void MainScene_Popup_Ring_Select::OnEnable() {
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_Popup_Ring_Select::BtnExit));
}
void MainScene_Popup_Ring_Select::OnDisable() {
    if (auto* b = BackBtnManager::_this.get())
        b->DeleteAction(BackAction::Of(this, &MainScene_Popup_Ring_Select::BtnExit));
}

// Remembers both sides and the grid slot for BtnRing, and draws what each side wears now.
void MainScene_Popup_Ring_Select::SetIcon(Inventory_Slot* left, Inventory_Slot* right, Inventory_Slot* gridSlot) {
    _slot = {platform::Ref<Inventory_Slot>(left), platform::Ref<Inventory_Slot>(right)};
    _selectedSlot = platform::Ref<Inventory_Slot>(gridSlot);
    Inventory_Slot* sides[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        auto* icon = _imgRingIcon[i].get();
        if (icon && sides[i])
            if (auto* button = icon->transform()->parent()) button->SetPosition(sides[i]->transform()->position());
        // Shown again each time, since an earlier call may have hidden them for an empty side.
        ShowOf(_imgRingIcon[i], true);
        ShowOf(_txtRingLv[i], true);
        const EquipPtr ring = sides[i] ? sides[i]->_dataSave_Equip : nullptr;
        if (ring) {
            SetEtcSprite(_imgSlotBg[i], fmt::format("bg_slot_class_{}", ring->_iClass));
            SetEquipSprite(_imgRingIcon[i], ring->_strNo);
            SetText(_txtRingLv[i], fmt::format("Lv{}", ring->_iLv));
        } else {
            SetSlotBgEmpty(_imgSlotBg[i]);
            ShowOf(_imgRingIcon[i], false);
            ShowOf(_txtRingLv[i], false);
        }
    }
}

void MainScene_Popup_Ring_Select::BtnRing(int32_t side) {
    if (side < 0 || side > 1) return;
    Inventory_Slot* target = _slot[side].get();
    Inventory_Slot* grid = _selectedSlot.get();
    auto* inv = MainScene_Inventory::_this.get();
    if (!target || !grid || !grid->_dataSave_Equip || !inv) return;
    // Both rings are held before either slot is overwritten, as the swap needs each of them
    // afterwards.
    const EquipPtr ring = grid->_dataSave_Equip;
    const EquipPtr old = target->_dataSave_Equip;
    target->SetDataEquip(ring);
    ring->_bUse = true;
    // The same values as in Equip: -1 for left, 1 for right. EquipAuto relies on them to find the
    // slot again.
    ring->_iLeftRight = side == 0 ? -1 : 1;
    if (old) {
        grid->SetDataEquip(old);
        old->_bUse = false;
        old->_iLeftRight = 0;
        target->EquipEffect();
    } else {
        target->EquipEffect();
        inv->DeleteSlot(grid);
    }
    Trace(*this, fmt::format("inventory: ring {} put on the {} side", ring->_strNo, side == 0 ? "left" : "right"));
    inv->ResetCharacter(2);
    // Redraws everything from the flags set above, so it has to come after them. It also replaces
    // the build that DeleteSlot may just have started; the scrollbar stays where it is.
    inv->CreateLine_Invoke(false);
    // Saved here because Equip returned before the choice was made, so the change happens only
    // now.
    if (auto* gdm = GameDataManager::_this.get()) gdm->SaveData({SaveDataType::INVEN});
    gameObject()->SetActive(false);
    PlaySfx("fx_equipment_install");
}

void MainScene_Popup_Ring_Select::BtnExit() { gameObject()->SetActive(false); }

}  // namespace qm
