/*
 * Shows the monster log book and pays each discovered monster's one-time reward, either when its
 * slot is opened or for all pending ones together. SetData builds the slots once from the open
 * table rows, then refreshes them from the saved entries. A slot click runs through
 * PopupOpenSlimeInfo to the detail panel, whose own SetData claims a pending reward at once. The
 * saved entries are the shared state, and both claim paths test the storage limits, mark the
 * entries taken and only then start the save. A refused test leaves them pending for a later try.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_SlimeLogBook.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::SetText;
void Trace(platform::Component& c, const std::string& line) { c.world().trace().Add(c.world().time().frameCount, line); }

// These are the two entry states the code acts on: only kPending can be claimed, and a claim
// writes kTaken. An entry in any other state shows as discovered with nothing to collect.
constexpr int32_t kPending = 1;
constexpr int32_t kTaken = 3;

// The claim code gathers save parts as plain integers, as AddLogBookRewardPart takes them, and
// converts them only for the save call.
std::vector<SaveDataType> ToParts(const std::vector<int32_t>& parts) {
    std::vector<SaveDataType> out;
    for (int32_t p : parts) out.push_back(static_cast<SaveDataType>(p));
    return out;
}
}  // namespace

// Scans the progress list and returns a pointer to the element itself, so a write through it
// changes the save data directly. Null covers both an undiscovered monster and progress data that
// is not loaded.
SaveGameData_Log_Book* FindLogBookEntry(int32_t iNo) {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveGameDataProgress) return nullptr;
    for (SaveGameData_Log_Book& e : gdm->_saveGameDataProgress->_listSlimeLogBook)
        if (e._iNo == iNo) return &e;
    return nullptr;
}

// Adds at most one part and skips one already listed, so a batch can call it once per reward. Two
// gold rewards and one energy reward, starting from {PROGRESS}, give {PROGRESS, NORMAL, ENERGY}. A
// reward type without a branch here adds nothing.
void AddLogBookRewardPart(int32_t iRewardType, std::vector<int32_t>& parts) {
    int32_t part = -1;
    if (iRewardType == RewardCode::Gold2 || iRewardType == RewardCode::Cash2)
        part = static_cast<int32_t>(SaveDataType::NORMAL);
    else if (iRewardType == RewardCode::Energy)
        part = static_cast<int32_t>(SaveDataType::ENERGY);
    else if (iRewardType == RewardCode::Material)
        part = static_cast<int32_t>(SaveDataType::INVEN);
    if (part >= 0 && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
}

// ---- slot

void MainScene_SlimeLogBookSlot::SetData(const SlimeBookData* data, SaveGameData_Log_Book* saveData, ClickAction actionClick) {
    _data = data;
    // Only the entry's number is kept, not the pointer, so a later click sees the entry as it is
    // then.
    _bSaved = saveData != nullptr;
    _iSaveNo = saveData ? saveData->_iNo : 0;
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (saveData) {
        Show(_goNew, saveData->_iState == kPending);
        Show(_goSlimeOn, true);
        Show(_goSlimeOff, false);
        if (auto* img = _imgSlime.get(); img && atlas && data) img->sprite = atlas->GetSlimeLogBookIcon(data->Monster_No);
    } else {
        Show(_goNew, false);
        Show(_goSlimeOn, false);
        Show(_goSlimeOff, true);
        if (auto* img = _imgSlime.get(); img && atlas) img->sprite = atlas->GetSlimeLogBookIcon(0);
    }
    _actionClick = std::move(actionClick);
}

void MainScene_SlimeLogBookSlot::BtnBg() {
    // A slot filled without an entry passes null, which the panel takes as undiscovered; that
    // holds until the next SetData of the slot.
    if (_actionClick) _actionClick(_data, _bSaved ? FindLogBookEntry(_iSaveNo) : nullptr, this);
}

void MainScene_SlimeLogBookSlot::NewIconOff() { Show(_goNew, false); }

// ---- detail panel

void MainScene_Popup_SlimeLogBook_Info::Init() {
    // Hides every model once at the start. After that the panel's SetData only has to hide the one
    // it showed last.
    for (const auto& m : _listSlimeModel)
        if (auto* p = m.get()) p->gameObject()->SetActive(false);
}

void MainScene_Popup_SlimeLogBook_Info::SetData(const SlimeBookData* data, SaveGameData_Log_Book* saveData,
                                                MainScene_SlimeLogBookSlot* slot) {
    if (!data) return;
    // The previous model is hidden before the search, so a monster with no model in the list
    // leaves the place empty instead of showing the last one.
    if (auto* m = _model.get()) m->gameObject()->SetActive(false);
    _model = nullptr;
    for (const auto& m : _listSlimeModel)
        if (auto* p = m.get(); p && p->_iNo == data->Monster_No) {
            _model = p;
            p->gameObject()->SetActive(true);
            break;
        }
    // These fields must be set before the GetReward call below: it reads _data and _iSaveNo, and
    // SaveFinishAction later uses _slot.
    _data = data;
    _iSaveNo = saveData ? saveData->_iNo : 0;
    _slot = slot;
    SetText(_txtName, data->GetLocalText_Name());
    SetText(_txtDesc, data->GetLocalText_Desc());
    if (auto* img = _imgIcon.get())
        if (const MyAtlasManager* atlas = MyAtlasManager::_this.get())
            img->sprite = atlas->GetRewardSprite(data->Reward_Type, data->Reward_No);
    SetText(_txtQty, fmt::format("{}", data->Reward_Qty));
    if (saveData) {
        if (auto* m = _model.get()) m->SetData(1);
        Show(_goDesc, true);
        Show(_goReward, false);
        if (saveData->_iState == kPending) GetReward();
    } else {
        if (auto* m = _model.get()) m->SetData(0);
        Show(_goDesc, false);
        Show(_goReward, true);
    }
}

// Looks the entry up again and checks its state, so a repeated call after a successful claim stops
// here and pays nothing twice.
void MainScene_Popup_SlimeLogBook_Info::GetReward() {
    GameDataManager* gdm = GameDataManager::_this.get();
    SaveGameData_Log_Book* entry = FindLogBookEntry(_iSaveNo);
    if (!gdm || !_data || !entry || entry->_iState != kPending) return;
    std::vector<int32_t> parts;
    AddLogBookRewardPart(_data->Reward_Type, parts);
    // PROGRESS is saved with each claim because the entry's taken state lives there; the other
    // part, if there is one, holds the reward itself.
    parts.push_back(static_cast<int32_t>(SaveDataType::PROGRESS));
    const std::vector<RewardListData> rewards{
        RewardListData::Create(_data->Reward_Type, _data->Reward_No, _data->Reward_Qty, 0, 0)};
    if (!gdm->IsAcquireReward(1, rewards)) {
        Trace(*this, fmt::format("lobby: log book {} over a limit, left pending", _data->Monster_No));
        return;
    }
    // The state changes before the save starts, so the upload carries it together with the reward,
    // and opening the slot again meanwhile does not claim again.
    entry->_iState = kTaken;
    Trace(*this, fmt::format("lobby: log book {} claimed", _data->Monster_No));
    // The save ends later, when the panel may already be gone; the callback therefore goes through
    // a Ref and does nothing if it is empty.
    platform::Ref<MainScene_Popup_SlimeLogBook_Info> self(this);
    gdm->AquireReward_SaveFinish(
        rewards,
        [self](bool b) {
            if (auto* p = self.get()) p->SaveFinishAction(b);
        },
        ToParts(parts));
}

void MainScene_Popup_SlimeLogBook_Info::SaveFinishAction(bool bResult) {
    if (!bResult) return;
    if (MainScene_World* main = MainScene_World::_this.get())
        if (GameDataManager* gdm = GameDataManager::_this.get()) {
            // The top bar is set from the current totals rather than by adding the reward, so it
            // agrees with the data after the grant.
            main->SetTopGold(gdm->GetTotalGold());
            main->SetTopCash(gdm->GetTotalCash());
            main->SetTopStamina(gdm->_inGameData_Energy._iEnergy, gdm->_iMaxEnergy);
        }
    if (auto* s = _slot.get()) s->NewIconOff();
}

void MainScene_Popup_SlimeLogBook_Info::BtnExit() {
    if (auto* s = _slot.get()) s->NewIconOff();
    gameObject()->SetActive(false);
}

// ---- the book

MainScene_Popup_SlimeLogBook::MainScene_Popup_SlimeLogBook() {
    // SetData starts this method by name through Invoke, so the registered string must stay equal
    // to the one used there.
    RegisterMethod("PosFindStart", &MainScene_Popup_SlimeLogBook::PosFindStart);
}

void MainScene_Popup_SlimeLogBook::OnEnable() {
    if (_bInfoInit) return;
    _bInfoInit = true;
    if (auto* info = _scrPopupInfo.get()) info->Init();
}

void MainScene_Popup_SlimeLogBook::SetData() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    _iFindIndex = -1;
    if (auto* info = _scrPopupInfo.get()) info->gameObject()->SetActive(false);
    // Slots are created on the first call only; later calls, including the one after a claim-all,
    // reuse them and refresh their content.
    if (_listLogBookSlot.empty()) {
        _listBookData.clear();
        std::vector<const SlimeBookData*> rows;
        for (const SlimeBookData& r : gdm->Tables()->listSlimeBookData)
            if (r.IsOpen == 1) rows.push_back(&r);
        // The stable sort keeps table order among rows with the same Order value.
        std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
        platform::Transform* parent = _transSlotParent ? _transSlotParent->transform() : transform();
        for (const SlimeBookData* r : rows) {
            platform::GameObject* go = world().Instantiate(_logBookSlotPref, parent);
            auto* slot = go ? go->GetComponent<MainScene_SlimeLogBookSlot>() : nullptr;
            // A row whose slot could not be made is left out of both lists. They must stay the
            // same length, since the code below pairs them by index.
            if (!slot) continue;
            go->SetActive(true);
            _listBookData.push_back(r);
            _listLogBookSlot.emplace_back(slot);
        }
    }
    platform::Ref<MainScene_Popup_SlimeLogBook> self(this);
    auto click = [self](const SlimeBookData* d, SaveGameData_Log_Book* e, MainScene_SlimeLogBookSlot* s) {
        if (auto* p = self.get()) p->PopupOpenSlimeInfo(d, e, s);
    };
    int pending = 0;
    for (size_t i = 0; i < _listLogBookSlot.size(); ++i) {
        SaveGameData_Log_Book* entry = FindLogBookEntry(_listBookData[i]->Monster_No);
        if (auto* slot = _listLogBookSlot[i].get()) slot->SetData(_listBookData[i], entry, click);
        if (entry && entry->_iState == kPending) {
            ++pending;
            if (_iFindIndex == -1) _iFindIndex = static_cast<int32_t>(i);
        }
    }
    // Works out how much of the scrollbar's 0 to 1 range one row takes: cell height divided by the
    // height that does not fit on screen. With 40 slots in 10 rows of 200, padding of 20 at both
    // ends and a canvas of 1080, that is 200 / (2040 - 1080), about 0.208. Zero also means not
    // measured yet, so a book that does not scroll is measured again on each call.
    if (_fDistanceSlotToSlotY == 0) {
        const float c = _grid ? _grid->cellSize.y : 100.0f;
        const float top = _grid ? static_cast<float>(_grid->padding.top) : 0.0f;
        const float bottom = _grid ? static_cast<float>(_grid->padding.bottom) : 0.0f;
        const int n = static_cast<int>(_listLogBookSlot.size());
        const int rows = (n - 1) / kColumns + 1;
        float canvas = 1080;
        if (MainScene_World* main = MainScene_World::_this.get())
            if (auto* rect = main->GetCanvasRect()) canvas = rect->size().y;
        const float denom = top + bottom + c * static_cast<float>(rows) - canvas;
        // A book shorter than the screen does not scroll.
        _fDistanceSlotToSlotY = denom > 0 ? c / denom : 0;
    }
    if (auto* s = _scroll.get()) s->SetValue(1);
    // Only a pending monster in the third row or below needs scrolling. For the first row the step
    // in PosFindStart would be negative and push the value above the top.
    if (_iFindIndex >= 2 * kColumns) Invoke("PosFindStart", 0.1f);
    if (_goBtnAll.size() > 1) {
        Show(_goBtnAll[0], _iFindIndex != -1);
        Show(_goBtnAll[1], _iFindIndex == -1);
    }
    Trace(*this, fmt::format("lobby: log book {} monsters, {} pending", _listLogBookSlot.size(), pending));
}

void MainScene_Popup_SlimeLogBook::PosFindStart() {
    // Scrolls down to one row above the first pending monster, so that it appears in the second
    // row. Index 13 is in row 3 by integer division, so the value drops by two row steps; with
    // steps of 0.208 it goes from 1 to about 0.583.
    if (auto* s = _scroll.get())
        s->SetValue(s->value() - _fDistanceSlotToSlotY * static_cast<float>(_iFindIndex / kColumns - 1));
}

void MainScene_Popup_SlimeLogBook::BtnGetRewardAll() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    std::vector<int32_t> parts{static_cast<int32_t>(SaveDataType::PROGRESS)};
    std::vector<RewardListData> rewards;
    std::vector<int32_t> claimed;
    for (const SlimeBookData* row : _listBookData) {
        SaveGameData_Log_Book* entry = FindLogBookEntry(row->Monster_No);
        if (!entry || entry->_iState != kPending) continue;
        rewards.push_back(RewardListData::Create(row->Reward_Type, row->Reward_No, row->Reward_Qty, 0, 0));
        claimed.push_back(row->Monster_No);
        AddLogBookRewardPart(row->Reward_Type, parts);
    }
    if (claimed.empty() || parts.size() == 1) return;
    // All rewards are tested as one batch, so a refusal leaves every entry pending and nothing is
    // granted in part.
    if (!gdm->IsAcquireReward(1, rewards)) {
        Trace(*this, "lobby: log book claim-all over a limit, left pending");
        return;
    }
    // Entries are marked only after the whole batch has passed, which is why the loop above
    // collects numbers without touching any state.
    for (int32_t no : claimed)
        if (SaveGameData_Log_Book* e = FindLogBookEntry(no)) e->_iState = kTaken;
    Trace(*this, fmt::format("lobby: log book claim-all of {}", claimed.size()));
    platform::Ref<MainScene_Popup_SlimeLogBook> self(this);
    gdm->AquireReward_SaveFinish(
        rewards,
        [self](bool b) {
            if (auto* p = self.get()) p->SaveFinishAction(b);
        },
        ToParts(parts));
}

void MainScene_Popup_SlimeLogBook::SaveFinishAction(bool bResult) {
    // A full refresh clears the new marks and swaps the claim-all button for its disabled look. It
    // also closes the detail panel and returns the scrollbar to the top.
    if (bResult) SetData();
}

void MainScene_Popup_SlimeLogBook::PopupOpenSlimeInfo(const SlimeBookData* data, SaveGameData_Log_Book* saveData,
                                                      MainScene_SlimeLogBookSlot* slot) {
    MainScene_Popup_SlimeLogBook_Info* info = _scrPopupInfo.get();
    if (!info) return;
    info->gameObject()->SetActive(true);
    info->SetData(data, saveData, slot);
}

void MainScene_Popup_SlimeLogBook::BtnExit() {
    // Undoes what PopupOpen_SlimeLogBook did to the main scene, its bars and the 3D popup state; a
    // change to one side needs its match in the other.
    if (MainScene_World* main = MainScene_World::_this.get()) {
        main->EnableTopBottom();
        Show(main->_goMainScene, true);
        main->NewCheckIndividual(8);
        main->SetUnderBarAnim(2);
    }
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup_3D();
    gameObject()->SetActive(false);
}

}  // namespace qm

namespace qm {

// Without a book the call returns before the main scene is hidden, so the player is not left with
// an empty screen. The book is filled last, once it is active.
void MainScene_PopupManager::PopupOpen_SlimeLogBook() {
    MainScene_Popup_SlimeLogBook* book = _scrPopup_SlimeLogBook.get();
    if (!book) return;
    if (MainScene_World* main = MainScene_World::_this.get()) {
        main->DisableTopBottom();
        if (auto* go = main->_goMainScene.get()) go->SetActive(false);
    }
    EnablePopup_3D();
    book->gameObject()->SetActive(true);
    book->SetData();
}

}  // namespace qm
