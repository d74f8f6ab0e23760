/*
 * Lists the achievements in reusable cells, one per achievement across all categories, and lets
 * the player claim one reward or all of them. A tap travels from the cell to ActionBtnSlot, or
 * BtnRewardAll gathers the claimable rows; both go through Claim to ClaimAndSave, which marks,
 * grants and saves. A confirmed save or a refusal comes back as a callback that re-sorts and
 * refills the cells. _bSaving blocks a second claim while one is under way. The single-achievement
 * popup uses the same claim path without callbacks.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_Achievement.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/QuestManager.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::SetText;

// The other states are drawn as locked in the cells; only the single-achievement popup tells state
// 2 apart.
constexpr int32_t kClaimable = 1;
constexpr int32_t kClaimed = 3;

void Trace(platform::Component& c, const std::string& line) {
    c.world().trace().Add(c.world().time().frameCount, line);
}

// Without a quest manager the state is 0, so nothing can be claimed.
int32_t Evaluate(const AchievementData& data) {
    QuestManager* q = QuestManager::_this.get();
    return q ? q->IsQuestClearAndAcquireReward(data) : 0;
}

std::vector<RewardListData> ToRewardList(const std::vector<AchievementRewardData>& rows) {
    std::vector<RewardListData> out;
    for (const AchievementRewardData& r : rows)
        out.push_back(RewardListData::Create(r.Reward_Type, r.Reward_No, r.Reward_Qty, 0, 0));
    return out;
}

// What a claim changed in memory, so that a save the server refuses outright can be taken back:
// the claim marks, and the grant as differences (anything that moved meanwhile stays moved).
class ClaimUndo {
  public:
    // Must run before Mark and before the grant. Material counts are copied as numbers because the
    // entries are reached through pointers and change in place; equipment and characters are kept
    // as pointers, since After only asks which entries are new.
    void Before(GameDataManager& gdm) {
        gold_ = gdm._inGameData_Normal;
        energy_ = gdm._inGameData_Energy._iEnergy;
        for (const MatPtr& m : gdm._inGameDataInven._listSaveData_Mat)
            if (m) mats_.emplace_back(m->_strNo, m->_iCount);
        equips_ = gdm._inGameDataInven._listSaveData_Equip;
        chars_ = gdm._inGameDataCharacter._listChar;
    }
    // Sets both records of a claim, the list of claimed numbers and the state entry, and remembers
    // the old state so that Undo can put it back.
    void Mark(SaveGameData_Achievement& save, int32_t iNo) {
        save._listAcquiredRewardNo_Achieve.push_back(iNo);
        addedNos_.push_back(iNo);
        for (SaveGameData_AchievementState& s : save._listAchevementState)
            if (s._iNo == iNo) {
                states_.emplace_back(iNo, s._iState);
                s._iState = kClaimed;
            }
    }
    // Must run after the grant and before anything else moves the account, since every difference
    // found here is taken to be the grant's. With 500 gold before and 800 now, dGold_ becomes 300.
    void After(GameDataManager& gdm) {
        dGold_ = gdm._inGameData_Normal._iGold - gold_._iGold;
        dGoldPurchase_ = gdm._inGameData_Normal._iGold_Purchase - gold_._iGold_Purchase;
        dCash_ = gdm._inGameData_Normal._iCash - gold_._iCash;
        dCashPurchase_ = gdm._inGameData_Normal._iCash_Purchase - gold_._iCash_Purchase;
        dEnergy_ = gdm._inGameData_Energy._iEnergy - energy_;
        for (const MatPtr& m : gdm._inGameDataInven._listSaveData_Mat) {
            if (!m) continue;
            // A material that was not in the snapshot counts from zero, so its whole count is
            // treated as granted.
            int64_t before = 0;
            for (const auto& [no, count] : mats_)
                if (no == m->_strNo) before = count;
            if (m->_iCount != before) dMats_.emplace_back(m->_strNo, m->_iCount - before);
        }
        // Compared by pointer, so a second piece of the same kind is still recognised as new.
        for (const EquipPtr& e : gdm._inGameDataInven._listSaveData_Equip)
            if (std::find(equips_.begin(), equips_.end(), e) == equips_.end()) newEquips_.push_back(e);
        for (const CharacterPtr& c : gdm._inGameDataCharacter._listChar)
            if (std::find(chars_.begin(), chars_.end(), c) == chars_.end()) newChars_.push_back(c);
        // Undo needs only the new entries, so the full snapshots are let go while the answer is
        // awaited.
        equips_.clear();
        chars_.clear();
    }
    void Undo(GameDataManager& gdm) {
        // Subtracts the grant from the present value instead of restoring the old one. After a
        // grant of 300 on 500, spending 100 leaves 700 and undoing gives 400; if only 200 were
        // left, the result stops at 0 instead of going to -100.
        auto back = [](int64_t& v, int64_t d) { v = std::max<int64_t>(0, v - d); };
        back(gdm._inGameData_Normal._iGold, dGold_);
        back(gdm._inGameData_Normal._iGold_Purchase, dGoldPurchase_);
        back(gdm._inGameData_Normal._iCash, dCash_);
        back(gdm._inGameData_Normal._iCash_Purchase, dCashPurchase_);
        gdm._inGameData_Energy._iEnergy =
            static_cast<int32_t>(std::max<int64_t>(0, gdm._inGameData_Energy._iEnergy - dEnergy_));
        // Only the count goes down: a material the grant introduced stays in the list, with a
        // count of 0 if nothing else added to it.
        for (const auto& [no, d] : dMats_)
            for (const MatPtr& m : gdm._inGameDataInven._listSaveData_Mat)
                if (m && m->_strNo == no) {
                    m->_iCount = static_cast<int32_t>(std::max<int64_t>(0, m->_iCount - d));
                    break;
                }
        for (const EquipPtr& e : newEquips_) gdm.DeleteGameData_Inven_Equip(e);
        auto& chars = gdm._inGameDataCharacter._listChar;
        // A character that has already left the list is skipped.
        for (const CharacterPtr& c : newChars_)
            if (auto it = std::find(chars.begin(), chars.end(), c); it != chars.end()) chars.erase(it);
        if (SaveGameData_Achievement* save = gdm._saveGameDataAcheivement.get()) {
            auto& claimed = save->_listAcquiredRewardNo_Achieve;
            // Takes out one entry for each number Mark added, so an equal number that was there
            // before is not lost as well.
            for (int32_t no : addedNos_)
                if (auto it = std::find(claimed.begin(), claimed.end(), no); it != claimed.end())
                    claimed.erase(it);
            // Restored only while the state is still the one Mark wrote; a state changed since
            // then is kept.
            for (const auto& [no, state] : states_)
                for (SaveGameData_AchievementState& s : save->_listAchevementState)
                    if (s._iNo == no && s._iState == kClaimed) s._iState = state;
        }
    }

  private:
    // The values from gold_ to chars_ are the snapshot taken by Before.
    InGameData_Normal gold_;
    int32_t energy_ = 0;
    std::vector<std::pair<std::string, int64_t>> mats_;
    std::vector<EquipPtr> equips_;
    std::vector<CharacterPtr> chars_;
    // The differences found by After, which Undo subtracts; all are zero until After has run.
    int64_t dGold_ = 0, dGoldPurchase_ = 0, dCash_ = 0, dCashPurchase_ = 0, dEnergy_ = 0;
    std::vector<std::pair<std::string, int64_t>> dMats_;
    std::vector<EquipPtr> newEquips_;
    std::vector<CharacterPtr> newChars_;
    // Written by Mark, so the claim marks are known even before the grant is.
    std::vector<int32_t> addedNos_;
    std::vector<std::pair<int32_t, int32_t>> states_;
};

// Marks the achievements claimed, grants the list and saves the claim's parts in one request.
// onConfirmed runs after the reward list showed; onRefused after the claim was taken back.
void ClaimAndSave(GameDataManager& gdm, const std::vector<int32_t>& nos,
                  const std::vector<RewardListData>& list, std::function<void(bool)> onConfirmed,
                  std::function<void()> onRefused) {
    // Shared between ClaimAndSave and the refusal callback, which may run long after the function
    // has returned. The two flags settle which of them does the take-back.
    struct Pending {
        ClaimUndo undo;
        bool granted = false;  // the grant's differences are known
        bool refused = false;  // the refusal came before they were
        std::function<void()> onRefused;
        platform::Ref<GameDataManager> account;
        void TakeBack() {
            // If the account object is gone there is nothing to restore, but the caller is still
            // told of the refusal.
            if (GameDataManager* g = account.get()) {
                undo.Undo(*g);
                // The top bar was given no part in the undo, so it is set to the restored amounts
                // here.
                g->Services().SetTopGold(g->_inGameData_Normal._iGold);
                g->Services().SetTopCash(g->_inGameData_Normal._iCash);
            }
            // Emptied before the call, so the callback runs at most once; a null callback is
            // simply skipped.
            if (auto done = std::exchange(onRefused, nullptr)) done();
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->onRefused = std::move(onRefused);
    pending->account = platform::Ref<GameDataManager>(&gdm);
    // The order matters: snapshot first, then the marks, then the grant and save. The marks have
    // to be in memory before the request is built, as the achievement part is saved together with
    // the rewards.
    pending->undo.Before(gdm);
    if (SaveGameData_Achievement* save = gdm._saveGameDataAcheivement.get())
        for (int32_t no : nos) pending->undo.Mark(*save, no);
    gdm.AquireReward_SaveFinish(
        list, std::move(onConfirmed),
        [pending] {
            // A refusal that arrives inside the call finds no differences yet, and undoing then
            // would leave the rewards in place. It is only noted, and the take-back follows once
            // After has run.
            if (pending->granted)
                pending->TakeBack();
            else
                pending->refused = true;
        },
        MainScene_Popup_Achievement::ClaimParts(list));
    // The grant is made inside the call above, before its request leaves; a link that answers
    // within the call may have refused already.
    pending->undo.After(gdm);
    // From here on a later refusal may undo the claim directly; one that was already noted is
    // handled on the next line.
    pending->granted = true;
    if (pending->refused) pending->TakeBack();
}

}  // namespace

// ---- cell

void MainScene_Popup_AchievementSlot::SetData(const AchievementData& data,
                                              const std::vector<AchievementRewardData>& rewardList,
                                              ClickAction actionClick) {
    // The cell keeps its own copies, so re-sorting the popup's working list does not change what a
    // tap on it reports.
    _data = data;
    _rewardList = rewardList;
    _actionClick = std::move(actionClick);
    SetText(_txtContent, data.GetLocalText_Desc());
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (auto* img = _imgIcon.get(); img && atlas) img->sprite = atlas->GetAchievementIcon(data.Type);
    _bReward = false;
    // Surplus reward boxes are hidden because cells are reused and may have shown more rewards
    // before. Rewards beyond the last box are not drawn but stay in _rewardList and are claimed
    // all the same. The image and count lists must be at least as long as the box list wherever a
    // reward is drawn.
    for (size_t k = 0; k < _goRewards.size(); ++k) {
        if (k >= rewardList.size()) {
            Show(_goRewards[k], false);
            continue;
        }
        Show(_goRewards[k], true);
        const AchievementRewardData& row = rewardList[k];
        if (auto* img = _imgRewards[k].get(); img && atlas)
            img->sprite = atlas->GetRewardSprite(row.Reward_Type, row.Reward_No);
        SetText(_imgRewardsCount[k], fmt::format("{}", row.Reward_Qty));
    }
    // Exactly one of the three overlays is shown for any state, so a refilled cell keeps nothing
    // of its former look.
    const int32_t state = Evaluate(data);
    if (state == kClaimable) {
        _bReward = true;
        Show(_goLock, false);
        Show(_goClear, false);
        Show(_goReward, true);
    } else if (state == kClaimed) {
        Show(_goLock, false);
        Show(_goClear, true);
        Show(_goReward, false);
    } else {
        Show(_goLock, true);
        Show(_goClear, false);
        Show(_goReward, false);
    }
}

// Answers from what is displayed, not from the quest state, so it is only as fresh as the last
// SetData.
bool MainScene_Popup_AchievementSlot::IsReward() const {
    return _goReward && _goReward->activeSelf();
}

void MainScene_Popup_AchievementSlot::BtnSlot() {
    if (!_actionClick) return;
    // Copies: a claim confirmed within the call refills this cell.
    const ClickAction action = _actionClick;
    const AchievementData data = _data;
    const std::vector<AchievementRewardData> rows = _rewardList;
    action(data, rows);
}

// ---- popup

void MainScene_Popup_Achievement::OnEnable() {
    // Registered while the popup is active, so that the back button does the same as the exit
    // button.
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Achievement::BtnExit));
}
void MainScene_Popup_Achievement::OnDisable() {
    // Names the same object and method as OnEnable, to take out the entry that was put in there.
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Achievement::BtnExit));
}

// Scans the whole reward table and keeps its order; an achievement without rows, or a missing
// table manager, gives an empty list.
std::vector<AchievementRewardData> MainScene_Popup_Achievement::RewardRowsOf(int32_t iNo) {
    std::vector<AchievementRewardData> out;
    if (const QuestDataManager* quests = QuestDataManager::_this.get())
        for (const AchievementRewardData& r : quests->GetAchievementRewardDatatList())
            if (r.Achievement_No == iNo) out.push_back(r);
    return out;
}

std::vector<SaveDataType> MainScene_Popup_Achievement::ClaimParts(const std::vector<RewardListData>& list) {
    // These parts match what ClaimUndo can take back: currencies, energy, inventory and claim
    // marks. The character part joins them only when needed.
    std::vector<SaveDataType> parts{SaveDataType::NORMAL, SaveDataType::ENERGY, SaveDataType::INVEN,
                                    SaveDataType::ACHIEVEMENT};
    // Without it a granted character would live in memory only while its claim is saved.
    if (std::any_of(list.begin(), list.end(),
                    [](const RewardListData& r) { return r._iType == RewardCode::Character; }))
        parts.push_back(SaveDataType::CHARACTER);
    return parts;
}

// The action is set by SetData; before the first opening each state reads as 0 and nothing is
// claimable.
int32_t MainScene_Popup_Achievement::StateOf(const AchievementData& data) const {
    return _action ? _action(data) : 0;
}

// Rows with equal Order may come out in either sequence, since std::sort is not stable; the
// grouping after it does preserve the sequence.
void MainScene_Popup_Achievement::SortList() {
    auto& list = _listAhievementDataCopy;
    std::sort(list.begin(), list.end(),
              [](const AchievementData& a, const AchievementData& b) { return a.Order < b.Order; });
    // Claimable to the front, claimed to the back, each group keeping its order.
    size_t c = 0, e = list.size();
    // Rows before c are claimable, rows from e on are claimed, and those from c to j are neither.
    // Take A claimed, B locked, C claimable: A goes to the back, giving B C A with e at 2; B is
    // passed; C is rotated to the front, giving C B A.
    for (size_t j = 0; j < e;) {
        const int32_t state = StateOf(list[j]);
        if (state == kClaimable) {
            std::rotate(list.begin() + static_cast<std::ptrdiff_t>(c),
                        list.begin() + static_cast<std::ptrdiff_t>(j),
                        list.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            ++c;
            ++j;
        } else if (state == kClaimed) {
            // j stays where it is because the rotation has brought an unseen row to this place.
            // Lowering e keeps the moved row from being examined again.
            std::rotate(list.begin() + static_cast<std::ptrdiff_t>(j),
                        list.begin() + static_cast<std::ptrdiff_t>(j) + 1, list.end());
            --e;
        } else {
            ++j;
        }
    }
}

void MainScene_Popup_Achievement::FillSlots(int32_t iCategory) {
    // The cells hold this reference rather than a plain pointer, so a tap after the popup is gone
    // does nothing.
    platform::Ref<MainScene_Popup_Achievement> self(this);
    auto click = [self](const AchievementData& d, const std::vector<AchievementRewardData>& rows) {
        if (auto* p = self.get()) p->ActionBtnSlot(d, rows);
    };
    platform::Transform* parent = _transContent ? _transContent->transform() : transform();
    // Each achievement gets a cell whatever its category, and the category only decides which
    // cells are active. That is why the tab dots and the claim-all button can be worked out from
    // the cells alone.
    for (size_t i = 0; i < _listAhievementDataCopy.size(); ++i) {
        const AchievementData& data = _listAhievementDataCopy[i];
        // Cells are created the first time a row needs one and reused afterwards. They are
        // appended in order, so a failed creation ends the filling: going on would put later rows
        // in the wrong cells.
        if (_listSlot.size() < i + 1) {
            platform::GameObject* go = world().Instantiate(_slotPref, parent);
            auto* slot = go ? go->GetComponent<MainScene_Popup_AchievementSlot>() : nullptr;
            if (!slot) return;
            go->SetName(fmt::format("Slot{}", i));  // cell i holds row i of the working list
            _listSlot.emplace_back(slot);
        }
        MainScene_Popup_AchievementSlot* slot = _listSlot[i].get();
        if (!slot) continue;
        slot->SetData(data, RewardRowsOf(data.No), click);
        slot->gameObject()->SetActive(data.Category == iCategory);
    }
}

// Reads the cells, so it has to follow FillSlots. Inactive cells count too, which lets a dot
// appear on a tab that is not open.
void MainScene_Popup_Achievement::SetAlarms() {
    std::array<bool, kCategories> on{};
    for (const auto& ref : _listSlot)
        if (const auto* slot = ref.get(); slot && slot->IsPossibleReward()) {
            const int32_t cat = slot->GetAchieveData().Category;
            // Categories count from 1 and the dots from 0, so category 3 lights the dot at index
            // 2. A category outside the range lights none.
            if (cat >= 1 && cat <= kCategories) on[static_cast<size_t>(cat - 1)] = true;
        }
    for (int t = 0; t < kCategories; ++t) Show(_goAlarm[static_cast<size_t>(t)], on[static_cast<size_t>(t)]);
}

void MainScene_Popup_Achievement::SetBtnAll() {
    // Looks at the cells of all categories, matching what BtnRewardAll collects. Exactly one of
    // the two button objects is shown.
    const bool any = std::any_of(_listSlot.begin(), _listSlot.end(), [](const auto& ref) {
        const auto* slot = ref.get();
        return slot && slot->IsPossibleReward();
    });
    Show(_goBtnAll[0], any);
    Show(_goBtnAll[1], !any);
}

void MainScene_Popup_Achievement::SetTab(int32_t iCategory) {
    // The animator counts tabs from 0, so category 1 is passed as 0.
    if (auto* anim = _animTab.get()) anim->SetInteger("iCategory", iCategory - 1);
}

// The opening variant: it starts at the first category and loads the rows if there are none yet.
void MainScene_Popup_Achievement::SetData() {
    if (!_action) _action = Evaluate;
    _iCurrentCategoryNo = 1;
    if (auto* s = _scroll.get()) s->SetValue(1);
    // Rows are copied from the table once; later openings sort the same copies again by their
    // current state.
    if (_listAhievementDataCopy.empty())
        if (const QuestDataManager* quests = QuestDataManager::_this.get())
            for (const AchievementData* row : quests->GetAchievementDataList())
                if (row) _listAhievementDataCopy.push_back(*row);
    // Sorting comes before filling because cell i takes row i, and the dots and button come after
    // it because they read the filled cells.
    SortList();
    FillSlots(1);
    SetAlarms();
    SetBtnAll();
    SetTab(1);
    const auto claimable = std::count_if(_listSlot.begin(), _listSlot.end(),
                                         [](const auto& r) { return r && r->IsPossibleReward(); });
    std::string dots;
    for (int t = 0; t < kCategories; ++t)
        if (auto* g = _goAlarm[static_cast<size_t>(t)].get(); g && g->activeSelf())
            dots += fmt::format(" {}", t + 1);
    Trace(*this, fmt::format("lobby: achievements opened, {} listed, {} claimable, tab dots:{}",
                             _listAhievementDataCopy.size(), claimable, dots.empty() ? " none" : dots));
}

// The refresh variant, used after a claim: it stays on the given category and works on the rows
// already loaded.
void MainScene_Popup_Achievement::SetData(int32_t iCategory) {
    if (!_action) _action = Evaluate;
    _iCurrentCategoryNo = iCategory;
    if (auto* s = _scroll.get()) s->SetValue(1);
    SortList();
    FillSlots(iCategory);
    SetAlarms();
    SetBtnAll();
    SetTab(iCategory);
}

// The rows are not sorted again, so the order from the last SetData holds while the player moves
// between tabs.
void MainScene_Popup_Achievement::BtnTab(int32_t iCategory) {
    _iCurrentCategoryNo = iCategory;
    if (auto* s = _scroll.get()) s->SetValue(1);
    FillSlots(iCategory);
    SetTab(iCategory);
    Trace(*this, fmt::format("lobby: achievements tab {}", iCategory));
}

void MainScene_Popup_Achievement::Claim(const std::vector<const AchievementData*>& claimed,
                                        const std::vector<RewardListData>& list) {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    std::vector<int32_t> nos;
    // The numbers are copied out before the save starts, because a callback may re-sort the list
    // these pointers lead into.
    for (const AchievementData* a : claimed) nos.push_back(a->No);
    // Set before the call, since an answer may arrive within it; set afterwards, the flag would
    // undo the callback's reset and block further claims.
    _bSaving = true;
    platform::Ref<MainScene_Popup_Achievement> self(this);
    ClaimAndSave(
        *gdm, nos, list,
        [self](bool b) {
            if (auto* p = self.get()) p->SaveFinishAction(b);
        },
        [self] {
            auto* p = self.get();
            if (!p) return;
            p->_bSaving = false;
            Trace(*p, "lobby: achievement claim refused by the server, taken back");
            // A hidden popup is not refilled, as opening it again runs SetData anyway.
            if (p->gameObject()->activeInHierarchy()) p->SetData(p->_iCurrentCategoryNo);
            if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(3);
        });
}

void MainScene_Popup_Achievement::ActionBtnSlot(const AchievementData& data,
                                                const std::vector<AchievementRewardData>& rows) {
    _rewardList.clear();
    // The state is asked for again here because the cell may show an older one.
    if (_bSaving || StateOf(data) != kClaimable) return;
    _rewardList = rows;
    const std::vector<RewardListData> list = ToRewardList(rows);
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The limits are checked before Claim, so a refusal at this point leaves no marks or rewards
    // to take back.
    if (!gdm->IsAcquireReward(1, list)) {
        Trace(*this, fmt::format("lobby: achievement {} over a limit, left claimable", data.No));
        return;
    }
    Trace(*this, fmt::format("lobby: achievement {} claimed, {} rewards", data.No, list.size()));
    Claim({&data}, list);
}

void MainScene_Popup_Achievement::BtnRewardAll() {
    if (_bSaving) return;
    // A quick check on the displayed cells; the loop below then asks for the current state of each
    // row.
    if (std::none_of(_listSlot.begin(), _listSlot.end(),
                     [](const auto& r) { return r && r->IsPossibleReward(); }))
        return;
    std::vector<const AchievementData*> claimed;
    std::vector<RewardListData> list;
    for (const AchievementData& a : _listAhievementDataCopy) {
        if (StateOf(a) != kClaimable) continue;
        // These point into the working list and stay valid only as long as it is not sorted, which
        // holds up to the call of Claim.
        claimed.push_back(&a);
        for (const RewardListData& r : ToRewardList(RewardRowsOf(a.No))) list.push_back(r);
    }
    // The cells may still show what a claim since took: nothing left to claim, nothing to send.
    if (claimed.empty()) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The combined list is checked as one, so claim-all is all or nothing: if the total does not
    // fit, not even the rewards that would fit alone are claimed.
    if (!gdm->IsAcquireReward(1, list)) {
        Trace(*this, fmt::format("lobby: achievements claim-all of {} over a limit, left claimable",
                                 claimed.size()));
        return;
    }
    std::string nos;
    for (const AchievementData* a : claimed) nos += fmt::format("{}{}", nos.empty() ? "" : " ", a->No);
    Trace(*this, fmt::format("lobby: achievements claim-all of {} ({}), {} rewards", claimed.size(), nos,
                             list.size()));
    Claim(claimed, list);
}

void MainScene_Popup_Achievement::SaveFinishAction(bool bResult) {
    if (!bResult) return;
    // Cleared before the refill, so the refreshed cells can be claimed from at once.
    _bSaving = false;
    Trace(*this, "lobby: achievement claim saved");
    if (gameObject()->activeInHierarchy()) SetData(_iCurrentCategoryNo);
    if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(3);
}

void MainScene_Popup_Achievement::BtnExit() {
    if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(3);
    // Balances the EnablePopup made in PopupOpen_Achievement.
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
}

// ---- the single-achievement popup (carried by the lobby, opened by nothing)

void MainScene_Popup_AchievementReward::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_AchievementReward::BtnExit));
}
void MainScene_Popup_AchievementReward::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_AchievementReward::BtnExit));
}

void MainScene_Popup_AchievementReward::SetData(const AchievementData& data,
                                                std::function<void()> actionRewardFinish) {
    _data = data;
    _rewardData = MainScene_Popup_Achievement::RewardRowsOf(data.No);
    // Only an empty member takes the callback; while one is held, a later call keeps the first.
    if (!_actionRewardFinish) _actionRewardFinish = std::move(actionRewardFinish);
    SetText(_txtDesc, data.GetLocalText_Desc());
    _bReward = false;
    const int32_t state = Evaluate(data);
    if (state == kClaimable) _bReward = true;
    Show(_goBtnReward, state == kClaimable);
    // State 1 shows the claim button and state 2 shows neither; the remaining states show the
    // second button.
    Show(_goBtnReward_Nope, state != kClaimable && state != 2);
    // All slots are switched off first, because the previous achievement may have had more
    // rewards.
    for (const auto& s : _rewardSlot)
        if (auto* slot = s.get()) slot->gameObject()->SetActive(false);
    int32_t cls = 0;
    for (size_t k = 0; k < _rewardData.size() && k < _rewardSlot.size(); ++k) {
        const AchievementRewardData& row = _rewardData[k];
        if (row.Reward_Type > 40) {
            // The last digit of the number is passed on as the fourth value, so "1203" gives 3.
            // Text that does not begin with a number leaves 0.
            int32_t no = 0;
            std::from_chars(row.Reward_No.data(), row.Reward_No.data() + row.Reward_No.size(), no);
            cls = no % 10;
        }
        if (auto* slot = _rewardSlot[k].get()) {
            slot->gameObject()->SetActive(true);
            slot->SetData(RewardListData::Create(row.Reward_Type, row.Reward_No, row.Reward_Qty, cls, 0));
        }
    }
    for (const auto& icon : _listAchievementIcon) Show(icon, false);
    // Types count from 1, so type 3 shows the icon at index 2; a type outside the list shows no
    // icon.
    if (data.Type >= 1 && static_cast<size_t>(data.Type) <= _listAchievementIcon.size())
        Show(_listAchievementIcon[static_cast<size_t>(data.Type - 1)], true);
}

void MainScene_Popup_AchievementReward::BtnRewardAcquire() {
    if (!_bReward) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    const std::vector<RewardListData> list = ToRewardList(_rewardData);
    if (!gdm->IsAcquireReward(1, list)) return;
    // Cleared before the claim, so a second tap does nothing until SetData finds the achievement
    // claimable again.
    _bReward = false;
    // With no callbacks a refusal still restores the account in memory, but nothing here is told
    // of it. The finish action below therefore runs without waiting for the server's answer.
    ClaimAndSave(*gdm, {_data.No}, list, nullptr, nullptr);
    if (_actionRewardFinish) _actionRewardFinish();
    gameObject()->SetActive(false);
}

void MainScene_Popup_AchievementReward::BtnExit() {
    gameObject()->SetActive(false);
}

// ---- the registry's door

void MainScene_PopupManager::PopupOpen_Achievement() {
    MainScene_Popup_Achievement* popup = _scrPopup_Achievement.get();
    // Checked before EnablePopup, so the shared popup state is not switched on with nothing to
    // show.
    if (!popup) return;
    EnablePopup();
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

}  // namespace qm
