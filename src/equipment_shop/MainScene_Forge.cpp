/*
 * Runs the fusion of three equal items and the bulk dismantling of equipment, plus the screen that
 * shows a fusion's result. A tab change gives the pooled list cells their role, empties the forge
 * slots or the dismantle totals, and starts a coroutine that fills the list in batches; taps on
 * cells come back through callbacks. A fusion is applied to the inventory in memory first, then
 * saved: success leads through the animation to the result screen and back, refusal undoes it from
 * a record. _bDontTouch blocks input between the fusion and the next list build, and listGen_
 * tells the current build from older ones.
 */
#include "equipment_shop/MainScene_Forge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "battle/EquipmentManager.hpp"
#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "online/AppPlayManager.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/core/RoutineRunner.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

using namespace equipui;

namespace {
GameDataManager* Gdm() { return GameDataManager::_this.get(); }
const EquipmentManager* Em() { return EquipmentManager::_this.get(); }
// The store review prompt of the game-server client; none in a walk without a server.
ReviewManager* Review() {
    AppPlayManager* app = AppPlayManager::_this.get();
    return app ? app->GetReviewManager() : nullptr;
}
}  // namespace

MainScene_Forge::MainScene_Forge() {
    RegisterMethod("AnimationFinish", &MainScene_Forge::AnimationFinish);
    RegisterMethod("Resort", &MainScene_Forge::Resort);
    RegisterMethod("CreateLine_Invoke", &MainScene_Forge::CreateLine_Invoke);
}

void MainScene_Forge::OnEnable() {
    // The back button leads to BtnExit only while this screen is enabled. OnDisable must remove
    // the same object and method pair, or the button would still lead to a closed screen.
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_Forge::BtnExit));
}
void MainScene_Forge::OnDisable() {
    if (auto* b = BackBtnManager::_this.get()) b->DeleteAction(BackAction::Of(this, &MainScene_Forge::BtnExit));
    // Deactivation stopped the list routine; the next opening builds afresh.
    ++listGen_;
    building_ = false;
}

// Setting one trigger and clearing the others in one call keeps an older request that is still
// pending from moving the animator away again.
void MainScene_Forge::Trigger(const char* set, std::initializer_list<const char*> reset) {
    auto* a = _anim.get();
    if (!a) return;
    a->SetTrigger(set);
    for (const char* r : reset) a->ResetTrigger(r);
}

// Clears only the look of a slot. The reference in _listForgeSeletedSlot is the caller's to empty,
// and both must change together: SetDataForgeSlot finds a free slot by its hidden icon, while the
// full check counts references.
void MainScene_Forge::ClearForgeSlot(int32_t i) {
    SetSlotBgEmpty(_imgForgeSlotBg[i]);
    ShowOf(_imgForgeSlotIcon[i], false);
    ShowOf(_txtForgeSlotInfo[i], false);
}

void MainScene_Forge::ResetYield() {
    for (auto& s : _listDismantleRewardSlot)
        if (auto* slot = s.get()) {
            // Material slots carry _dataSave_Mat and count there; the gold slot has none and
            // counts through its Etc amount.
            if (slot->_dataSave_Mat) slot->SetMatAmount(0);
            else slot->SetEtcAmount(0);
            slot->gameObject()->SetActive(false);
        }
    Show(_goDismantleBtn[0], true);
    Show(_goDismantleBtn[1], false);
}

void MainScene_Forge::Init() {
    if (gameObject()->activeInHierarchy()) Trigger("Idle", {"Active", "Start"});
    for (int i = 0; i < 3; ++i) ClearForgeSlot(i);
    for (size_t i = 0; i < _listDismantleRewardSlot.size(); ++i) {
        auto* slot = _listDismantleRewardSlot[i].get();
        if (!slot) continue;
        // Slot 0 is the gold total and slot i the material numbered 42000 + i, so slot 3 gets
        // "42003" with count 0. SetDataDismantleSlot relies on this order when it uses the
        // equipment part as the index.
        if (i == 0) slot->SetEtcData(0, 0);
        else slot->SetDataMat(InGameData_Mat_Info::Create(std::to_string(42000 + i), 0));
        slot->gameObject()->SetActive(false);
    }
    _listForgeSeletedSlot = {};
    _listInvenSlot.clear();
    ShowOf(_scrForging, false);
    _bDontTouch = false;
    _bChange = false;
    if (auto* s = _scroll.get()) s->SetValue(1);
    Show(_goNoForgePossibleItem, false);
    Show(_goNoDismantlePossibleItem, false);
    _iTabType = 0;
}

// Prepares an opening of the screen on the fusion tab, with the list at its start position. The
// lock has to be lifted before BtnForgeTab, which returns at once while _bDontTouch is set and
// would leave the list unbuilt.
void MainScene_Forge::SetData() {
    _iTabType = 0;
    _fScrollValue = 1;
    if (auto* s = _scroll.get()) s->SetValue(1);
    if (auto* gdm = Gdm(); gdm && !gdm->IsTutorial(TUTORIAL_TYPE::Forge))
        lobbylinks::StartMainTutorial(static_cast<int32_t>(TUTORIAL_TYPE::Forge));
    // Only the height is reset; the width of the content stays.
    if (auto* c = _rectContent.get()) c->SetSizeDelta({c->sizeDelta().x, 0});
    _bDontTouch = false;
    BtnForgeTab();
}

// ---- [SECTION] tabs

void MainScene_Forge::BtnForgeTab() {
    // A tab change rebuilds the list and empties the forge slots: not while a fusion is saved or
    // played, whose result is read from slot 0's item.
    if (_bDontTouch) return;
    _iTabType = 0;
    SetTab(true, false);
    ChangeTab(0);
}
void MainScene_Forge::BtnDismantleTab() {
    if (_bDontTouch) return;
    _iTabType = 1;
    SetTab(false, true);
    ChangeTab(1);
}

// Each tab has two objects that are shown in turn: 0 and 1 for fusion, 2 and 3 for dismantling.
// The even one is up while its tab is chosen.
void MainScene_Forge::SetTab(bool f, bool d) {
    Show(_goTab[0], f);
    Show(_goTab[1], !f);
    Show(_goTab[2], d);
    Show(_goTab[3], !d);
    Show(_goTopScreen[0], f);
    Show(_goTopScreen[1], d);
}

void MainScene_Forge::ChangeTab(int32_t t) {
    _iTabType = t;
    if (auto* s = _scroll.get()) s->SetValue(1);
    // The callbacks hold a Ref and test it on each call, so a cell that outlives this screen gets
    // a plain false, or nothing, instead of reaching a dead object.
    platform::Ref<MainScene_Forge> self(this);
    auto forge = [self](Inventory_Slot* s, bool r) { return self.get() ? self->SetDataForgeSlot(s, r) : false; };
    auto dismantle = [self](Inventory_Slot* s, bool c) {
        if (self.get()) self->SetDataDismantleSlot(s, c);
    };
    for (auto& c : _listInvenSlot)
        if (auto* cell = c.get()) cell->ChangeSlotType(t, forge, dismantle);
    if (t == 0) {
        for (int i = 0; i < 3; ++i) {
            // The cell is reset while the slot still refers to it; once the reference is gone
            // there is no way from the slot back to its cell.
            if (auto* cell = _listForgeSeletedSlot[i].get()) cell->ResetForge();
            _listForgeSeletedSlot[i] = {};
            ClearForgeSlot(i);
        }
    } else {
        ResetYield();
    }
    CreateLine();
}

// ---- [SECTION] lists

void MainScene_Forge::CreateLine_Invoke() {
    _bDontTouch = true;
    CreateLine();
}

void MainScene_Forge::CreateLine() {
    // Each rebuild also lifts the touch lock. ActionForgingExit depends on this to unlock the
    // forge after a fusion, so a rebuild during a pending save would let taps through too early.
    _bDontTouch = false;
    // One build at a time: a newer one supersedes the running one, so a fast tab change cannot
    // let an older build keep filling cells.
    ++listGen_;
    if (listRoutine_) world().routines().Stop(listRoutine_);
    listRoutine_ = {};
    // Raised before the routine starts, because a routine that ends within StartCoroutine would
    // clear the flag first and a later assignment would leave it stuck.
    building_ = true;
    const uint32_t gen = listGen_;
    listRoutine_ = StartCoroutine(_iTabType == 0 ? IECreateLine_Forge(gen) : IECreateLine_Dismantle(gen));
    // Without a routine nobody else would clear the flag. The generation test keeps this call from
    // clearing the flag of a newer build.
    if (!listRoutine_ && listGen_ == gen) building_ = false;
}

// Cells are pooled: the list grows up to index i and existing cells are used again. With five
// cells, CellAt(6) makes Slot5 and Slot6. New cells stay hidden until the caller has filled them,
// and null comes back if a cell cannot be made.
Inventory_Slot* MainScene_Forge::CellAt(size_t i) {
    while (_listInvenSlot.size() <= i) {
        Inventory_Slot* cell =
            NewInventorySlot(*this, _prefInvenSlot, _rectContent.get() ? _rectContent->transform() : nullptr);
        if (!cell) return nullptr;
        // Named by their place in the list ("Slot0" ...), so that each cell can be found.
        cell->gameObject()->SetName(fmt::format("Slot{}", _listInvenSlot.size()));
        cell->gameObject()->SetActive(false);
        _listInvenSlot.emplace_back(cell);
    }
    return _listInvenSlot[i].get();
}

// Counts copies in the whole inventory, those in use included. Three of the same group and class
// are enough; from class 6 on the answer is no, whatever the count.
bool MainScene_Forge::IsForgePossible(int32_t iGroup, int32_t iClass) const {
    auto* gdm = Gdm();
    if (!gdm || iClass >= 6) return false;
    int32_t n = 0;
    for (const auto& item : gdm->GetGameData_Inven_Equip())
        if (item->_iGroup == iGroup && item->_iClass == iClass) ++n;
    return n > 2;
}

// Puts copies that can be fused side by side: part, then group, then higher class first, then
// higher level first. Within one group, class 3 Lv5 comes before class 3 Lv2, and that before
// class 2 Lv9. The list is taken by value, so the order of the inventory itself, whose positions
// FusionUndo records, is untouched.
std::vector<EquipPtr> MainScene_Forge::Sort_Forge(std::vector<EquipPtr> list) {
    std::sort(list.begin(), list.end(), [](const EquipPtr& a, const EquipPtr& b) {
        if (a->_iEquipPart != b->_iEquipPart) return a->_iEquipPart < b->_iEquipPart;
        if (a->_iGroup != b->_iGroup) return a->_iGroup < b->_iGroup;
        if (a->_iClass != b->_iClass) return a->_iClass > b->_iClass;
        return a->_iLv > b->_iLv;
    });
    return list;
}

// Lowest class first, so the cheapest items lead the list; part and group follow, and among equal
// items the higher level comes first.
std::vector<EquipPtr> MainScene_Forge::Sort_Dismantle(std::vector<EquipPtr> list) {
    std::sort(list.begin(), list.end(), [](const EquipPtr& a, const EquipPtr& b) {
        if (a->_iClass != b->_iClass) return a->_iClass < b->_iClass;
        if (a->_iEquipPart != b->_iEquipPart) return a->_iEquipPart < b->_iEquipPart;
        if (a->_iGroup != b->_iGroup) return a->_iGroup < b->_iGroup;
        return a->_iLv > b->_iLv;
    });
    return list;
}

platform::Routine MainScene_Forge::IECreateLine_Forge(uint32_t gen) {
    BuildFlagGuard guard{building_, listGen_, gen};
    auto* gdm = Gdm();
    if (!gdm) co_return;
    std::map<std::pair<int32_t, int32_t>, int32_t> counts;
    // One pass counts the copies of each group and class, so the filter below needs just a lookup
    // per item. It applies the same rule as IsForgePossible, and the two must be kept in step.
    for (const auto& item : gdm->GetGameData_Inven_Equip()) ++counts[{item->_iGroup, item->_iClass}];
    std::vector<EquipPtr> items;
    for (const auto& item : Sort_Forge(gdm->GetGameData_Inven_Equip()))
        if (item->_iClass < 6 && counts[{item->_iGroup, item->_iClass}] > 2) items.push_back(item);
    Show(_goNoForgePossibleItem, items.empty());
    if (auto* s = _scroll.get()) s->SetValue(1);
    // All pooled cells are hidden first. If the new list is shorter than the last one, the surplus
    // cells simply stay hidden.
    for (auto& c : _listInvenSlot)
        if (auto* cell = c.get()) cell->gameObject()->SetActive(false);
    platform::Ref<MainScene_Forge> self(this);
    auto forge = [self](Inventory_Slot* s, bool r) { return self.get() ? self->SetDataForgeSlot(s, r) : false; };
    for (size_t i = 0; i < items.size(); ++i) {
        if (Inventory_Slot* cell = CellAt(i)) {
            cell->SetDataEquip_Forge_Inven(items[i], true, forge);
            cell->gameObject()->SetActive(true);
        }
        // Spreads the work over time: with 100 items the routine pauses after indexes 40 and 80,
        // so the first batch has 41 cells and the next one 40.
        if (i > 0 && i % kBatch == 0) co_yield _wait;
    }
    // The list gets one more pause before the scroll position is set. _fScrollValue is 1 after
    // SetData and the position stored by BtnForge after a fusion, so the player returns to the
    // same place.
    co_yield nullptr;
    if (auto* s = _scroll.get()) s->SetValue(_fScrollValue);
    building_ = false;
    Trace(*this, fmt::format("forge: {} items can be fused", items.size()));
}

platform::Routine MainScene_Forge::IECreateLine_Dismantle(uint32_t gen) {
    BuildFlagGuard guard{building_, listGen_, gen};
    auto* gdm = Gdm();
    if (!gdm) co_return;
    std::vector<EquipPtr> items;
    // Items in use are left out, so they cannot be ticked for dismantling.
    for (const auto& item : Sort_Dismantle(gdm->GetGameData_Inven_Equip()))
        if (!item->_bUse) items.push_back(item);
    Show(_goNoDismantlePossibleItem, items.empty());
    if (items.empty()) {
        for (auto& c : _listInvenSlot)
            if (auto* cell = c.get()) cell->gameObject()->SetActive(false);
        co_return;
    }
    // Read before the scrollbar is set to 1 for the build, and put back at the end. After a
    // dismantling the list therefore keeps its place; after a tab change the value is already 1.
    const float remembered = _scroll.get() ? _scroll->value() : 1;
    if (auto* s = _scroll.get()) s->SetValue(1);
    for (auto& c : _listInvenSlot)
        if (auto* cell = c.get()) cell->gameObject()->SetActive(false);
    platform::Ref<MainScene_Forge> self(this);
    auto dismantle = [self](Inventory_Slot* s, bool c) {
        if (self.get()) self->SetDataDismantleSlot(s, c);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        if (Inventory_Slot* cell = CellAt(i)) {
            cell->SetDataEquip_Dismantle_Inven(items[i], dismantle);
            cell->gameObject()->SetActive(true);
        }
        if (i > 0 && i % kBatch == 0) co_yield _wait;
    }
    if (auto* s = _scroll.get()) s->SetValue(remembered);
    building_ = false;
    Trace(*this, fmt::format("forge: {} items can be dismantled", items.size()));
}

// ---- [SECTION] fusion

bool MainScene_Forge::SetDataForgeSlot(Inventory_Slot* slot, bool bReset) {
    // Answers true only when the cell's item was put into a forge slot. Every other outcome is
    // false, a successful removal included, so false does not mean that nothing changed.
    if (!slot || !slot->_bPossibleForge || !slot->_dataSave_Equip) return false;
    if (_bDontTouch) {
        // Locked while the fusion is saved and played: the cell keeps its tick, the slots their items.
        if (bReset) Show(slot->_goCheckMark, true);
        return false;
    }
    // Takes the cell out of whichever slot holds it. Fewer than three copies remain then, so the
    // animator goes back to Idle.
    if (bReset) {
        for (int i = 0; i < 3; ++i)
            if (_listForgeSeletedSlot[i].get() == slot) {
                _listForgeSeletedSlot[i] = {};
                ClearForgeSlot(i);
            }
        Trigger("Idle", {"Active", "Start"});
        return false;
    }
    int filled = 0;
    for (auto& e : _listForgeSeletedSlot) filled += e.get() ? 1 : 0;
    if (filled == 3) return false;
    // The slots accept only one item number. BtnForge gives the kept copy a new number together
    // with its new class, so equal numbers also keep different classes apart.
    for (auto& e : _listForgeSeletedSlot)
        if (auto* cell = e.get(); cell && cell->_dataSave_Equip && cell->_dataSave_Equip->_strNo != slot->_dataSave_Equip->_strNo)
            return false;
    // The first slot with a hidden icon is taken. If slots 0 and 2 are filled and slot 1 was
    // emptied, the next copy goes into slot 1.
    int target = -1;
    for (int i = 0; i < 3 && target < 0; ++i)
        if (!Shown(_imgForgeSlotIcon[i])) target = i;
    if (target < 0) return false;
    const EquipPtr& item = slot->_dataSave_Equip;
    ShowOf(_imgForgeSlotIcon[target], true);
    SetEquipSprite(_imgForgeSlotIcon[target], item->_strNo);
    SetEtcSprite(_imgForgeSlotBg[target], fmt::format("bg_slot_class_{}", item->_iClass));
    ShowOf(_txtForgeSlotInfo[target], true);
    SetText(_txtForgeSlotInfo[target], fmt::format("Lv{}", item->_iLv));
    if (auto* t = _txtForgeSlotInfo[target].get()) t->color = GameDataDefine::_dicClassColor[1];
    _listForgeSeletedSlot[target] = platform::Ref<Inventory_Slot>(slot);
    // Counted after the new reference is stored, so the third copy is the one that switches the
    // animator to Active.
    bool anyEmpty = false;
    for (auto& e : _listForgeSeletedSlot) anyEmpty = anyEmpty || !e.get();
    if (anyEmpty) Trigger("Idle", {"Active", "Start"});
    else Trigger("Active", {"Idle", "Start"});
    return true;
}

void MainScene_Forge::BtnForgeSlot(int32_t iNum) {
    // While locked the slots must keep their copies, since a refused fusion still resets their
    // cells through them.
    if (_bDontTouch || iNum < 0 || iNum > 2) return;
    if (auto* cell = _listForgeSeletedSlot[iNum].get(); cell && Shown(_imgForgeSlotIcon[iNum])) {
        ClearForgeSlot(iNum);
        cell->ResetForge();
        _listForgeSeletedSlot[iNum] = {};
    }
    // Whether a copy was returned or the slot was already empty, the set is now incomplete, so
    // Idle fits both cases.
    Trigger("Idle", {"Start", "Active"});
    PlaySfx("fx_equipment_deselect");
}

// Fuses in a fixed order: check everything, record the undo, change the data in memory, lock the
// screen, then save. Each early return comes before the first change, so a rejected attempt leaves
// the inventory as it was.
void MainScene_Forge::BtnForge() {
    if (_bDontTouch) return;
    for (int i = 0; i < 3; ++i)
        if (!Shown(_imgForgeSlotIcon[i]) || !_listForgeSeletedSlot[i].get() ||
            !_listForgeSeletedSlot[i]->_dataSave_Equip)
            return;
    auto* gdm = Gdm();
    auto* em = Em();
    if (!gdm || !em) return;
    std::vector<EquipPtr> entries;
    for (auto& e : _listForgeSeletedSlot) entries.push_back(e->_dataSave_Equip);
    // The highest level survives. The sort is stable, so equal levels keep their slot order: with
    // Lv3, Lv7 and Lv7 in slots 0 to 2, the copy of slot 1 is kept and the other two are deleted.
    std::stable_sort(entries.begin(), entries.end(), [](const EquipPtr& a, const EquipPtr& b) { return a->_iLv > b->_iLv; });
    const EquipPtr kept = entries[0];
    // The next class is looked up by group. The check below also demands three different items;
    // with one item in two slots, a deletion could hit the kept copy.
    const EquipmentData* next = em->FindEquipment(kept->_iGroup, kept->_iClass + 1);
    // Without the next class's row nothing is made and nothing is deleted.
    if (!next || entries[1] == kept || entries[2] == kept || entries[1] == entries[2]) return;
    // What the fusion changes, so that a save the server refuses can be taken back.
    FusionUndo undo{kept, kept->_iClass, kept->_strNo, {}};
    // Both positions are taken from the inventory before anything is deleted, so they refer to the
    // same full list.
    auto& inventory = gdm->GetGameData_Inven_Equip();
    for (const EquipPtr& gone : {entries[1], entries[2]}) {
        const auto at = std::find(inventory.begin(), inventory.end(), gone);
        undo.deleted.emplace_back(static_cast<size_t>(at - inventory.begin()), gone);
    }
    // Ascending order matters for putting the copies back. With copies taken from places 2 and 5,
    // inserting at 2 first makes 5 correct again; the other way round, the later copy would land
    // one place too far back.
    std::sort(undo.deleted.begin(), undo.deleted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The kept item is changed in place, so the inventory sees the change too. Class and number
    // have to move together, as lookups use either group with class or the number.
    kept->_iClass += 1;
    kept->_strNo = next->No;
    if (auto a = gdm->GetSaveGameData_Achievement()) a->_iEquipment_ForgeCount += 1;
    gdm->DeleteGameData_Inven_Equip(entries[1]);
    gdm->DeleteGameData_Inven_Equip(entries[2]);
    forged_ = kept;
    Trace(*this, fmt::format("forge: three copies fused into {} class {} Lv{}", kept->_strNo, kept->_iClass, kept->_iLv));
    _fScrollValue = _scroll.get() ? _scroll->value() : 1;
    // The lock is set before SaveData, so that a callback arriving within the call already finds
    // it in place and can lift it.
    _bDontTouch = true;
    _bChange = true;
    platform::Ref<MainScene_Forge> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (auto* f = self.get()) f->SaveFinishAction(ok);
        },
        [self, undo = std::move(undo)] {
            if (auto* f = self.get()) f->FusionRefused(undo);
        },
        {SaveDataType::INVEN, SaveDataType::NORMAL, SaveDataType::ACHIEVEMENT});
}

void MainScene_Forge::FusionRefused(const FusionUndo& undo) {
    // The server kept none of it (its message is up): the three copies come back as they were,
    // the count of fusions too, and the forge takes taps again. A retried fusion starts afresh.
    if (GameDataManager* gdm = Gdm()) {
        // Restores the kept item through the same pointer, so its inventory entry is corrected
        // without being replaced.
        if (undo.kept) {
            undo.kept->_iClass = undo.iClass;
            undo.kept->_strNo = undo.strNo;
        }
        // A copy that is already in the list is not inserted twice. The place is capped at the
        // list's size: a copy recorded at 5 goes to the end of a list that now has three entries.
        auto& inventory = gdm->GetGameData_Inven_Equip();
        for (const auto& [at, item] : undo.deleted)
            if (std::find(inventory.begin(), inventory.end(), item) == inventory.end())
                inventory.insert(
                    inventory.begin() + static_cast<std::ptrdiff_t>(std::min(at, inventory.size())), item);
        if (auto a = gdm->GetSaveGameData_Achievement(); a && a->_iEquipment_ForgeCount > 0)
            a->_iEquipment_ForgeCount -= 1;
    }
    // With forged_ emptied, AnimationFinish cannot open a result for a fusion that was taken back.
    if (forged_ == undo.kept) forged_ = nullptr;
    _bDontTouch = false;
    Trace(*this, "forge: fusion refused by the server, taken back");
    // On a closed screen restoring the data is enough; the next opening through SetData empties
    // the slots and builds the list.
    if (!gameObject()->activeInHierarchy()) return;
    for (int i = 0; i < 3; ++i) {
        if (auto* cell = _listForgeSeletedSlot[i].get()) cell->ResetForge();
        _listForgeSeletedSlot[i] = {};
        ClearForgeSlot(i);
    }
    Trigger("Idle", {"Active", "Start"});
    CreateLine();
}

void MainScene_Forge::SaveFinishAction(bool bResult) {
    // A false result starts no animation and leaves the lock alone. Taking the fusion back and
    // unlocking is the work of FusionRefused.
    if (!bResult) return;
    Trigger("Start", {"Idle", "Active"});
    // The class was already raised by BtnForge, so this holds for results of class 5 and up:
    // fusing class 4 copies counts, fusing class 3 copies does not.
    if (forged_ && forged_->_iClass > 4)
        if (ReviewManager* review = Review()) review->ConditionCheck(2);
    PlaySfx("fx_equip_fusion");
}

void MainScene_Forge::AnimationFinish() {
    // Only a fusion that was saved opens the result, and only once.
    if (!_bDontTouch || !forged_) return;
    // Only the pictures are cleared here. The references and the lock last until
    // ActionForgingExit, after the result screen is closed.
    for (int i = 0; i < 3; ++i) ClearForgeSlot(i);
    platform::Ref<MainScene_Forge> self(this);
    if (auto* result = _scrForging.get()) {
        // The result screen is filled before it is activated, so it never appears with the values
        // of an earlier fusion.
        result->SetData(forged_, [self] {
            if (auto* f = self.get()) f->ActionForgingExit();
        });
        result->gameObject()->SetActive(true);
    }
    Trace(*this, "forge: fusion result shown");
    gameObject()->SetActive(false);
}

void MainScene_Forge::ActionForgingExit() {
    // The screen has to be active again before the trigger and the list build, because
    // deactivation stops the list routine.
    gameObject()->SetActive(true);
    Trigger("Idle", {"Active", "Start"});
    _listForgeSeletedSlot = {};
    forged_ = nullptr;
    CreateLine();
}

// ---- [SECTION] bulk dismantle

void MainScene_Forge::SetDataDismantleSlot(Inventory_Slot* slot, bool bCheck) {
    auto* em = Em();
    if (!slot || !slot->_dataSave_Equip || !em) return;
    const EquipPtr& item = slot->_dataSave_Equip;
    // The totals are kept as a running sum: a tick adds the item's yield and an untick subtracts
    // the same. If the class row gives 100 coins and the level row 20, the gold slot goes up by
    // 120 and later down by 120. A missing row counts as zero.
    const int32_t s = bCheck ? 1 : -1;
    const EquipmentData* row = em->FindEquipment(item->_strNo);
    const EquipDismantleClassData* c = em->GetEquipDismantleData_Class(item->_iClass);
    const EquipDismantleLvData* l = em->GetEquipDismantleData_Lv(item->_iLv);
    const int32_t mat = (c ? c->Material : 0) + (l ? l->Material : 0);
    const int32_t coin = (c ? c->Coin : 0) + (l ? l->Coin : 0);
    const int32_t part = row ? row->Equip_Part : item->_iEquipPart;
    // Part 0 is excluded because slot 0 holds gold, and a part beyond the slots adds no material.
    // The gold below is counted in either case.
    if (part >= 1 && part < static_cast<int32_t>(_listDismantleRewardSlot.size()))
        if (auto* y = _listDismantleRewardSlot[part].get(); y && y->_dataSave_Mat) {
            // The total is held at zero or above, and a slot without any yield is hidden. That
            // visibility decides below which button shows and, in EquipDismantle, which materials
            // are granted.
            const int32_t v = y->_dataSave_Mat->_iCount + s * mat;
            y->SetMatAmount(v >= 1 ? v : 0);
            y->gameObject()->SetActive(v >= 1);
        }
    if (!_listDismantleRewardSlot.empty())
        if (auto* g = _listDismantleRewardSlot[0].get()) {
            const int32_t v = g->GetEtcAmount() + s * coin;
            g->SetEtcAmount(v >= 1 ? v : 0);
            g->gameObject()->SetActive(v >= 1);
        }
    bool any = false;
    for (auto& y : _listDismantleRewardSlot) any = any || Shown(y);
    Show(_goDismantleBtn[1], any);
    Show(_goDismantleBtn[0], !any);
    PlaySfx("fx_equipment_deselect");
}

void MainScene_Forge::BtnDismantle() {
    // Nothing is collected when the question opens. The ticks and totals are read by
    // EquipDismantle when the player agrees, so they are those of that moment.
    platform::Ref<MainScene_Forge> self(this);
    const auto t = Locals({"local0073", "local0074", "local0072", "local0017"});
    lobbylinks::OpenYesNo(
        t[0], t[1],
        [self] {
            if (auto* f = self.get()) f->EquipDismantle();
        },
        nullptr, t[2], t[3]);
}

void MainScene_Forge::EquipDismantle() {
    auto* gdm = Gdm();
    if (!gdm) return;
    std::vector<EquipPtr> ticked;
    for (auto& c : _listInvenSlot)
        if (auto* cell = c.get(); cell && cell->IsChecked() && cell->_dataSave_Equip) ticked.push_back(cell->_dataSave_Equip);
    // A second confirmation (or one after the list changed) finds nothing ticked and grants nothing.
    if (ticked.empty()) return;
    if (auto a = gdm->GetSaveGameData_Achievement()) a->_iEquipment_DismantleCount += static_cast<int32_t>(ticked.size());
    // The items were gathered in a list of their own first, so the deletion does not disturb the
    // walk over the cells.
    for (const auto& item : ticked) gdm->DeleteGameData_Inven_Equip(item);
    // The marks are hidden directly, not through SetDataDismantleSlot, which would subtract the
    // yields before they are turned into rewards below.
    for (auto& c : _listInvenSlot)
        if (auto* cell = c.get()) Show(cell->_goCheckMark, false);
    std::vector<RewardListData> rewards;
    if (!_listDismantleRewardSlot.empty())
        if (auto* g = _listDismantleRewardSlot[0].get()) {
            // The reward is the total on screen, not a new calculation, so the player gets the
            // amounts that were shown. It must be read before the slot is set to zero.
            rewards.push_back(RewardListData::Create(11, "", g->GetEtcAmount()));
            g->SetEtcAmount(0);
            g->gameObject()->SetActive(false);
        }
    for (size_t p = 1; p < _listDismantleRewardSlot.size(); ++p) {
        auto* y = _listDismantleRewardSlot[p].get();
        if (!y || !y->_dataSave_Mat) continue;
        // Only visible slots have a total of at least 1, so no material reward of zero is made.
        // Gold is added without this test.
        if (y->gameObject()->activeSelf())
            rewards.push_back(RewardListData::Create(42, y->_dataSave_Mat->_strNo, y->_dataSave_Mat->_iCount));
        y->SetMatAmount(0);
        y->gameObject()->SetActive(false);
    }
    {
        std::string what;
        for (const auto& r : rewards) what += fmt::format(" {}{}x{}", r._iType == 11 ? "gold" : "", r._strNo, r._iAmount);
        Trace(*this, fmt::format("forge: {} items dismantled for{}", ticked.size(), what));
    }
    // By now the items are out of the inventory, and INVEN is among the types to save, so the loss
    // and the reward go into the same call.
    gdm->AquireReward_SaveFinish(rewards, nullptr, {SaveDataType::INVEN, SaveDataType::NORMAL, SaveDataType::ACHIEVEMENT});
    ResetYield();
    CreateLine();
}

void MainScene_Forge::BtnExit() {
    // Leaving is refused while a fusion is being saved or played, so its result still finds this
    // screen open.
    if (_bDontTouch) return;
    for (int i = 0; i < 3; ++i) {
        if (auto* cell = _listForgeSeletedSlot[i].get()) cell->ResetForge();
        _listForgeSeletedSlot[i] = {};
        ClearForgeSlot(i);
    }
    lobbylinks::EnableTop();
    lobbylinks::ShowBottom2(true);
    gameObject()->SetActive(false);
    // The inventory screen is shown again and told through _bChange whether a fusion was started
    // since Init.
    if (auto* inv = MainScene_Inventory::_this.get()) {
        Show(inv->_goInventory, true);
        inv->CreateLine_Invoke(_bChange);
    }
    lobbylinks::SetUnderBarAnim(1);
    if (ReviewManager* review = Review()) review->RequestReview();
}

// ---- [SECTION] result screen

MainScene_Forging::MainScene_Forging() { RegisterMethod("AnimationFinish", &MainScene_Forging::AnimationFinish); }

void MainScene_Forging::OnEnable() {
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_Forging::BtnExit));
}
void MainScene_Forging::OnDisable() {
    if (auto* b = BackBtnManager::_this.get()) b->DeleteAction(BackAction::Of(this, &MainScene_Forging::BtnExit));
}

void MainScene_Forging::SetData(const EquipPtr& saveData, std::function<void()> actionExit) {
    // While this flag is false, a press of the exit button only ends the animation. A Finish
    // trigger left from the last showing is cleared too, or it would cut the new animation short.
    _bAnimation = false;
    if (auto* a = _anim.get()) a->ResetTrigger("Finish");
    // Stored before the checks that can return early, so the player can leave the screen even when
    // no data is found.
    _actionExit = std::move(actionExit);
    auto* em = EquipmentManager::_this.get();
    if (!saveData || !em) return;
    const EquipmentData* now = em->FindEquipment(saveData->_iGroup, saveData->_iClass);
    // The item already carries its new class, so the state before the fusion is one class lower.
    // If that row does not exist, the new row stands in for it and both columns show the same
    // values.
    const EquipmentData* old = em->FindEquipment(saveData->_iGroup, saveData->_iClass - 1);
    if (!now) return;
    if (!old) old = now;
    const int32_t L = saveData->_iLv;
    const int32_t cls = saveData->_iClass;
    SetEtcSprite(_imgIconBg, fmt::format("bg_slot_class_{}", cls));
    SetEtcSprite(_imgClass, fmt::format("n_icon_quality{}", cls));
    SetEquipSprite(_imgIcon, saveData->_strNo);
    // Classes count from 1 and the objects from 0: class 3 shows only _goClass[2].
    for (size_t i = 0; i < _goClass.size(); ++i) Show(_goClass[i], static_cast<int32_t>(i) == cls - 1);
    SetText(_txtName, now->GetLocalText_ItemName());
    if (auto* t = _txtName.get()) t->color = GameDataDefine::_dicClassColor[cls];
    SetText(_txtLv, fmt::format("Lv{}", L));
    if (auto* t = _txtLv.get()) t->color = GameDataDefine::_dicClassColor[1];
    SetText(_txtClass, GameDataDefine::_dicClass[cls]);
    if (auto* t = _txtClass.get()) t->color = GameDataDefine::_dicClassColor[1];
    SetText(_txtMaxLvBefore, std::to_string(old->Max_Lv));
    SetText(_txtMaxLvAfter, std::to_string(now->Max_Lv));

    const size_t rows = _goLabelStats.size();
    // The title and value lists may be shorter than _goLabelStats, so each is checked for itself.
    auto showRow = [&](size_t i, bool on) {
        if (i >= rows) return;
        Show(_goLabelStats[i], on);
        if (i < _txtStatTitle.size()) ShowOf(_txtStatTitle[i], on);
        if (i < _txtStatsBefore.size()) ShowOf(_txtStatsBefore[i], on);
        if (i < _txtStatAfter.size()) ShowOf(_txtStatAfter[i], on);
    };
    for (size_t i = 0; i < rows; ++i) showRow(i, false);
    std::vector<std::string> keys;
    // Builds the keys local0079 to local0087 in order. key(k) then reads index k - 79, so key(87)
    // is the ninth text; a wider range must be changed in both places.
    for (int k = 79; k <= 87; ++k) keys.push_back(fmt::format("local00{}", k));
    const auto text = Locals(keys);
    auto key = [&](int k) { return text[k - 79]; };
    statRows_ = 0;
    // With eight rows, seven can hold stats. fill drops further stats rather than writing over the
    // option row.
    const size_t statCap = rows > 0 ? rows - 1 : 0;  // the last row is the option row
    // Takes the next free row each time, so the stats shown stand without gaps even when some are
    // skipped.
    auto fill = [&](const std::string& title, const std::string& before, const std::string& after) {
        if (static_cast<size_t>(statRows_) >= statCap) return;
        const size_t i = static_cast<size_t>(statRows_++);
        if (i < _txtStatTitle.size()) SetText(_txtStatTitle[i], title);
        if (i < _txtStatsBefore.size()) SetText(_txtStatsBefore[i], before);
        if (i < _txtStatAfter.size()) SetText(_txtStatAfter[i], after);
        showRow(i, true);
    };
    auto flat = [](int32_t v) { return std::to_string(v); };
    // Rates are stored as fractions and shown in percent, so 0.5 becomes 50 and the sign.
    auto rate = [](float v) { return General(v * 100) + "%"; };
    // For part 5 the base attack comes from the drone row, while the growth per level still comes
    // from the equipment row. Growth counts from level 1: a base of 10 with 2 per level gives 10 +
    // 2 * 4 = 18 at Lv5.
    if (now->Equip_Part == 5) {
        const DroneData* dNow = em->FindDroneData(now->No);
        const DroneData* dOld = em->FindDroneData(old->No);
        if (dNow && dNow->At >= 1)
            fill(key(87), flat((dOld ? dOld->At : 0) + old->At_Up * (L - 1)), flat(dNow->At + now->At_Up * (L - 1)));
    } else {
        // Whether a stat gets a row depends on the new class alone, so one that the lower class
        // lacks appears with 0 before the fusion.
        if (now->HP >= 1) fill(key(79), flat(old->HP + old->HP_Up * (L - 1)), flat(now->HP + now->HP_Up * (L - 1)));
        if (now->At >= 1) fill(key(80), flat(old->At + old->At_Up * (L - 1)), flat(now->At + now->At_Up * (L - 1)));
        if (now->HP_Rate > 0) fill(key(79), rate(old->HP_Rate), rate(now->HP_Rate));
        if (now->DR_Rate > 0) fill(key(81), rate(old->DR_Rate), rate(now->DR_Rate));
        if (now->At_Rate > 0) fill(key(80), rate(old->At_Rate), rate(now->At_Rate));
        if (now->At_Speed_Rate > 0) fill(key(82), rate(old->At_Speed_Rate), rate(now->At_Speed_Rate));
        if (now->Critical_Chance > 0) fill(key(83), rate(old->Critical_Chance), rate(now->Critical_Chance));
        if (now->Dodge_Chance > 0) fill(key(84), rate(old->Dodge_Chance), rate(now->Dodge_Chance));
        if (now->Heal_HP_Rate > 0) fill(key(85), rate(old->Heal_HP_Rate), rate(now->Heal_HP_Rate));
    }
    if (rows > 0) {
        const size_t o = rows - 1;
        const std::string option = now->GetLocalText_OptionDesc();
        // An option text of "x" marks an item without an option, and its row is hidden.
        if (option == "x") {
            showRow(o, false);
        } else {
            if (o < _txtStatTitle.size()) SetText(_txtStatTitle[o], key(86));
            // The option belongs to the new class only. It is written into the before column and
            // the after column is emptied, so no text of an earlier item remains.
            if (o < _txtStatsBefore.size())
                SetText(_txtStatsBefore[o], fmt::format("{} {}", GameDataDefine::_dicClassAddColor[now->Class], option));
            if (o < _txtStatAfter.size()) SetText(_txtStatAfter[o], "");
            showRow(o, true);
        }
    }
    // The height follows the stat rows alone: three rows give 150 * 3 + 200 = 650. The option row
    // does not change it.
    if (auto* bg = _rectBg.get()) bg->SetSizeDelta({bg->sizeDelta().x, 150.0f * static_cast<float>(statRows_) + 200});
}

void MainScene_Forging::AnimationFinish() {
    _bAnimation = true;
    if (auto* a = _anim.get()) a->SetTrigger("Finish");
}

void MainScene_Forging::BtnExit() {
    // The first press ends the animation and the second one leaves.
    if (!_bAnimation) {
        AnimationFinish();
        return;
    }
    // The callback is copied so that it stays valid if the member is replaced while it runs. This
    // screen is hidden first, so its back button action is gone before the forge becomes active
    // and sets its own.
    auto exit = _actionExit;
    gameObject()->SetActive(false);
    if (exit) exit();
}

}  // namespace qm
