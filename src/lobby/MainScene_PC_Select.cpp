/*
 * Runs a snapping carousel in which slot i stands for entry i of PlayerDataManager's character
 * list, a list this code sorts in place. SetData has to run first, since Update stays idle until
 * slot positions exist. Taps and arrows only set _fScroll_pos; Update then eases the scrollbar
 * there, settles the centred index and, through UpdateInfo, refreshes texts, buttons and model. A
 * purchase goes from BtnSelect, with a question if it has a price, to PurchaseCharacter_Normal and
 * a save, whose success sorts the list again and rebinds the slots whose character changed.
 */
#include "lobby/MainScene_PC_Select.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

using namespace equipui;

namespace {
GameDataManager* Gdm() { return GameDataManager::_this.get(); }
PlayerDataManager* Pdm() { return PlayerDataManager::_this.get(); }
}  // namespace

MainScene_PC_Select::MainScene_PC_Select() {
    // SetData's Invoke asks for the method by this string, so both spellings must stay the same.
    RegisterMethod("ScrollbarMove", &MainScene_PC_Select::ScrollbarMove);
}

void MainScene_PC_Select::Start() {
    _vec2MousePos = {0, 0};
    // Looked up once and kept; Update falls back to raw screen coordinates when there is no main
    // camera.
    _camera = platform::Camera::main(world());
}

// While the screen is active, the back button acts as BtnExit. OnDisable names the same object and
// method to take the action off again, so the two must be changed together.
void MainScene_PC_Select::OnEnable() {
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_PC_Select::BtnExit));
}
void MainScene_PC_Select::OnDisable() {
    if (auto* b = BackBtnManager::_this.get()) b->DeleteAction(BackAction::Of(this, &MainScene_PC_Select::BtnExit));
}

// Turns a slot index into its character row. A missing manager or an index outside the list gives
// null, which callers treat as nothing to show.
const CharacterData* MainScene_PC_Select::RowAt(int32_t i) const {
    auto* pdm = Pdm();
    if (!pdm || i < 0 || i >= static_cast<int32_t>(pdm->_listPlayerNormalData.size())) return nullptr;
    return pdm->_listPlayerNormalData[i];
}

// Null means the character is not owned; a null row or a missing GameDataManager gives the same
// answer, so callers need no separate test.
CharacterPtr MainScene_PC_Select::OwnedOf(const CharacterData* row) const {
    auto* gdm = Gdm();
    return (gdm && row) ? gdm->FindSaveData_Server_Inven_Char(row->No) : nullptr;
}

float MainScene_PC_Select::BarValue() const { return _scrollbar.get() ? _scrollbar->value() : 0; }
void MainScene_PC_Select::SetBar(float v) {
    if (auto* s = _scrollbar.get()) s->SetValue(v);
}

// Reorders the manager's own list, not a copy, so every slot may stand for another character
// afterwards and has to be compared with RowAt again. The stable sort keeps the table order inside
// the owned group and inside the rest: A, B (owned), C, D (owned) becomes B, D, A, C.
void MainScene_PC_Select::SortOwnedFirst() {
    auto* pdm = Pdm();
    if (!pdm) return;
    std::stable_sort(pdm->_listPlayerNormalData.begin(), pdm->_listPlayerNormalData.end(),
                     [this](const CharacterData* a, const CharacterData* b) {
                         return OwnedOf(a) != nullptr && OwnedOf(b) == nullptr;
                     });
}

// Ties slot i to row i together with its level-up mark and in-use mark. The click callback keeps a
// Ref and tests it before use instead of holding a bare this.
void MainScene_PC_Select::Bind(size_t i) {
    auto* slot = _listPCSlot[i].get();
    const CharacterData* row = RowAt(static_cast<int32_t>(i));
    if (!slot || !row) return;
    const CharacterPtr owned = OwnedOf(row);
    platform::Ref<MainScene_PC_Select> self(this);
    slot->SetData(
        row, static_cast<int32_t>(i),
        [self](int32_t n) {
            if (auto* s = self.get()) s->SlotClickAction(n);
        },
        IsPossibleLvUp(owned), owned && owned->_bUse);
}

void MainScene_PC_Select::SetData() {
    auto* pdm = Pdm();
    auto* gdm = Gdm();
    if (!pdm || !gdm) return;
    SortOwnedFirst();
    const size_t count = pdm->_listPlayerNormalData.size();
    // An empty list has to stop here, because the index code further down reads _arrPos[0] when
    // nothing else matches.
    if (count == 0) return;  // nothing to show
    // Slots are created on the first opening and reused later; a reopening rebinds just those
    // whose row moved in the sort.
    if (_listPCSlot.empty()) {
        for (size_t i = 0; i < count; ++i) {
            auto* go = world().Instantiate(_slot, _rectContent.get() ? _rectContent->transform() : nullptr);
            auto* slot = go ? go->GetComponent<PC_Select_Slot>() : nullptr;
            if (!slot) {
                // A template without the slot component ends the setup; the instance is destroyed
                // so that it does not stay in the content.
                if (go) world().Destroy(go);
                return;
            }
            _listPCSlot.emplace_back(slot);
            Bind(i);
        }
    } else {
        for (size_t i = 0; i < _listPCSlot.size() && i < count; ++i)
            if (auto* slot = _listPCSlot[i].get(); slot && slot->_data != RowAt(static_cast<int32_t>(i))) {
                slot->ResetData();
                Bind(i);
            }
        // The highlight of the last visit is cleared here, before the slot of the character in use
        // gets it below.
        for (auto& s : _listPCSlot)
            if (auto* slot = s.get()) slot->SetSelectedBg(false);
    }
    if (_arrPos.size() < _listPCSlot.size()) {
        // One slot has no step between slots: it stands alone at 0.
        const size_t n = _listPCSlot.size();
        _fDis = n > 1 ? 1.0f / static_cast<float>(n - 1) : 1.0f;
        _arrPos.assign(n, 0);
        // The positions are scrollbar values spread evenly from 0 to 1. With 5 slots _fDis is 0.25
        // and they are 0, 0.25, 0.5, 0.75 and 1.
        for (size_t i = 0; i < n; ++i) _arrPos[i] = _fDis * static_cast<float>(i);
    }
    CharacterPtr inUse;
    for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
        if (c->_bUse) inUse = c;
    const CharacterData* inUseRow = inUse ? pdm->FindPlayerNormalData(inUse->_strNo) : nullptr;
    // Without a character in use, or without its row, the slots exist but no details are filled
    // in. On a first opening _bInit is then still false, so Update leaves the carousel alone.
    if (!inUse || !inUseRow) return;
    ShowInfo(*inUseRow, inUse->_iLv);
    Trace(*this, fmt::format("characters: {} characters, {} in use", count, inUse->_strNo));
    int32_t index = 0;
    for (size_t i = 0; i < _listPCSlot.size(); ++i)
        if (const CharacterData* r = RowAt(static_cast<int32_t>(i)); r && r->No == inUse->_strNo) index = static_cast<int32_t>(i);
    _fScroll_pos = _arrPos[index];
    // All three indices start equal. UpdateInfo therefore sees no change and does not load the
    // model a second time, and SetSelectCharacterBtn below finds the centred character to be the
    // one in use.
    _iCurrentCharacter = _iPreCharacter = _iSelectedCharacter = index;
    if (auto* slot = _listPCSlot[index].get()) slot->SetSelectedBg(true);
    ShowArrows(index);
    if (auto* layout = _layout.get()) {
        // Half a canvas of padding on both sides lets the first and the last slot reach the middle
        // of the screen; a width of 1080 gives 540 each.
        const int margin = static_cast<int>(lobbylinks::CanvasWidth() * 0.5f);
        layout->padding.left = margin;
        layout->padding.right = margin;
    }
    CheckPossibleLvUp(inUse);
    SetSelectCharacterBtn(1, *inUseRow);
    // Update is held back until ScrollbarMove has put the bar on the character in use. Otherwise
    // it would read or ease the bar from wherever it stood before.
    _bInit = false;
    Invoke("ScrollbarMove", 0.01f);
    StartModel(inUseRow, false);
    TutorialCheck();
}

// The arrow that would lead past an end is hidden; with a single slot index 0 is both ends and
// both arrows disappear.
void MainScene_PC_Select::ShowArrows(int32_t index) {
    Show(_goLeft, index != 0);
    Show(_goRight, index != static_cast<int32_t>(_listPCSlot.size()) - 1);
}

// Level 1 shows the base values and each further level adds one step: HP 100 with HP_Up 10 at
// level 5 gives 100 + 10 x 4 = 140. The two chances are stored as fractions, so 0.25 is shown as
// 25%. A skill without a row clears its texts instead of keeping those of the previous character.
void MainScene_PC_Select::ShowInfo(const CharacterData& row, int32_t level) {
    SetText(_txtName, row.GetLocalText_Name());
    SetText(_txtLv, std::to_string(level));
    SetText(_txtStatValues[0], std::to_string(row.HP + row.HP_Up * (level - 1)));
    SetText(_txtStatValues[1], std::to_string(row.At + row.At_Up * (level - 1)));
    SetText(_txtStatValues[2], General(row.Dodge_Chance * 100) + "%");
    SetText(_txtStatValues[3], General(row.Critical_Chance * 100) + "%");
    const CharacterSkillData* skill = Pdm() ? Pdm()->FindSkillData(row.Skill_No) : nullptr;
    SetText(_txtSkillName, skill ? skill->GetLocalText_SkillName() : std::string());
    SetText(_txtSkillDesc, skill ? skill->GetLocalText_SkillDesc() : std::string());
    SetSkillSprite(_imgSkillIcon, row.Skill_No);
}

// Earlier model routines are not stopped here, so quick changes of character can leave more than
// one under way.
void MainScene_PC_Select::StartModel(const CharacterData* row, bool effect) {
    if (auto* cm = CoroutineManager::_this.get()) cm->StartUpdateCoroutine(IECharacter(row, effect), gameObject());
    else StartCoroutine(IECharacter(row, effect));
}

// Jumps the bar straight to the current slot, without the easing of Update, and opens the _bInit
// gate that SetData closed.
void MainScene_PC_Select::ScrollbarMove() {
    _bInit = true;
    if (_iCurrentCharacter >= 0 && _iCurrentCharacter < static_cast<int32_t>(_arrPos.size()))
        SetBar(_arrPos[_iCurrentCharacter]);
}

// Asked at the end of each complete SetData, so the tutorial is requested again on later openings
// until IsTutorial reports it as done.
void MainScene_PC_Select::TutorialCheck() {
    if (auto* gdm = Gdm(); gdm && !gdm->IsTutorial(TUTORIAL_TYPE::Character))
        lobbylinks::StartMainTutorial(static_cast<int32_t>(TUTORIAL_TYPE::Character));
}

void MainScene_PC_Select::Update() {
    if (!_bInit || _arrPos.empty()) return;
    // The press point decides whether a drag belongs to the carousel: only its height is compared,
    // in world units, with the two marker objects below.
    if (platform::Input::GetMouseButtonDown(0)) {
        const platform::Vector3 screen = platform::Input::mousePosition();
        const platform::Vector3 w = _camera ? _camera->ScreenToWorldPoint(screen) : screen;
        _vec2MousePos = {w.x, w.y};
    }
    const float up = _tranUp.get() ? _tranUp->transform()->position().y : 0;
    const float down = _tranDown.get() ? _tranDown->transform()->position().y : 0;
    if (_vec2MousePos.y <= up && _vec2MousePos.y >= down) {
        if (platform::Input::GetMouseButton(0)) {
            // While the finger is down the position just follows the bar. The centred index does
            // not change until release, so dragging past several characters does not load their
            // models.
            _fScroll_pos = BarValue();
        } else {
            const int32_t last = static_cast<int32_t>(_arrPos.size()) - 1;
            for (int32_t i = 0; i <= last; ++i) {
                const float p = _arrPos[i];
                // A slot owns the range of half a step to both sides of its position. With 5
                // slots, 0.6 lies between 0.375 and 0.625 and settles on index 2. The bounds are
                // strict, so a value exactly on a border matches neither neighbour and the index
                // stays as it was.
                if (p - 0.5f * _fDis < _fScroll_pos && _fScroll_pos < p + 0.5f * _fDis) {
                    _iCurrentCharacter = i;
                    // Each call covers a tenth of the remaining way: from 0.5 towards 0.75 the bar
                    // goes to 0.525, then 0.5475. The speed thus follows the frame rate.
                    SetBar(std::lerp(BarValue(), p, 0.1f));
                } else if (_fScroll_pos < 0) {
                    // Positions below 0 or above 1 come from an overdrag or from an arrow at an
                    // end and are pulled back to the first or last slot.
                    _iCurrentCharacter = 0;
                    SetBar(std::lerp(BarValue(), _arrPos[0], 0.1f));
                } else if (_fScroll_pos > 1) {
                    _iCurrentCharacter = last;
                    SetBar(std::lerp(BarValue(), _arrPos[last], 0.1f));
                }
            }
        }
    }
    if (platform::Input::GetMouseButtonUp(0)) {
        // Clearing the press point makes the height test above use y = 0 until the next press. The
        // band between the two markers must therefore span world height 0, or the carousel would
        // not settle after a release.
        _vec2MousePos = {0, 0};
        // When a drag ends on the slot it began from, UpdateInfo has nothing to do, so the
        // highlight is set here.
        if (_iCurrentCharacter == _iPreCharacter && _iCurrentCharacter < static_cast<int32_t>(_listPCSlot.size()))
            if (auto* slot = _listPCSlot[_iCurrentCharacter].get()) slot->SetSelectedBg(true);
    }
    UpdateInfo();
}

// Lets the details and the model change once per new centred index, although Update calls it in
// every active frame.
void MainScene_PC_Select::UpdateInfo() {
    if (_iCurrentCharacter == _iPreCharacter) return;
    _iPreCharacter = _iCurrentCharacter;
    CharacterInfoChange();
    StartModel(RowAt(_iCurrentCharacter), true);
}

// Sets the goal of the glide. _iCurrentCharacter is still the old index at this point, so the
// details normally change in the next Update, once the new slot has been picked.
void MainScene_PC_Select::SlotClickAction(int32_t iNum) {
    if (iNum == _iCurrentCharacter || iNum < 0 || iNum >= static_cast<int32_t>(_arrPos.size())) return;
    _fScroll_pos = _arrPos[iNum];
    UpdateInfo();
}

// Moves the goal one step per unit of iDir: from index 2 of 5, a value of 1 gives 0.5 + 0.25 =
// 0.75, which is index 3. A step past an end needs no check here because Update pulls it back.
void MainScene_PC_Select::BtnArrow(int32_t iDir) {
    if (_iCurrentCharacter < 0 || _iCurrentCharacter >= static_cast<int32_t>(_arrPos.size())) return;
    _fScroll_pos = _arrPos[_iCurrentCharacter] + _fDis * static_cast<float>(iDir);
}

void MainScene_PC_Select::CharacterInfoChange() {
    for (size_t i = 0; i < _listPCSlot.size(); ++i)
        if (auto* slot = _listPCSlot[i].get()) {
            slot->SetSelectedBg(static_cast<int32_t>(i) == _iCurrentCharacter);
            // All slots are checked again, not just the centred one, because gold and material are
            // shared: paying for one level can put another character's out of reach.
            slot->SetPossibleLvUp(IsPossibleLvUp(OwnedOf(RowAt(static_cast<int32_t>(i)))));
        }
    const CharacterData* row = RowAt(_iCurrentCharacter);
    if (!row) return;
    const CharacterPtr owned = OwnedOf(row);
    // A character not yet owned is presented with its level 1 values.
    ShowInfo(*row, owned ? owned->_iLv : 1);
    Trace(*this, fmt::format("characters: {} centred{}", row->No, owned ? ", owned" : ""));
    SetSelectCharacterBtn(owned ? 1 : 0, *row);
    ShowArrows(_iCurrentCharacter);
    CheckPossibleLvUp(owned);
}

// An iType of 1 means owned and anything else not owned. Owned characters show the select button;
// the others show a price or a lock, by Cost_Type: 1 is gold, 2 is cash, and 7 has no price but a
// lock.
void MainScene_PC_Select::SetSelectCharacterBtn(int32_t iType, const CharacterData& row) {
    Show(_goLock, false);
    if (iType == 1) {
        Show(_goSelected, _iCurrentCharacter == _iSelectedCharacter);
        ShowParent(_txtCharacterCost, false);
        ShowParent(_txtSelectedBtn, true);
        ShowParent(_txtUnlockCondition, false);
        return;
    }
    Show(_goSelected, false);
    ShowParent(_txtSelectedBtn, false);
    if (row.Cost_Type == 1 || row.Cost_Type == 2) {
        SetEtcSprite(_imgCharacterCost, row.Cost_Type == 1 ? "icon_gold" : "icon_cash");
        ShowOf(_txtCharacterCost, true);
        SetText(_txtCharacterCost, std::to_string(row.Cost_Qty));
    } else if (row.Cost_Type == 7) {
        ShowOf(_txtCharacterCost, false);
        Show(_goLock, true);
    }
    ShowParent(_txtCharacterCost, row.Cost_Type != 7);
    // Both an empty text and the single letter x in the table mean that there is no unlock
    // condition to show.
    const bool condition = row.Unlock_Desc != "x" && !row.Unlock_Desc.empty();
    ShowParent(_txtUnlockCondition, condition);
    SetText(_txtUnlockCondition, condition ? LocalJson(row.Unlock_Desc) : std::string());
}

// The button appears for owned characters; the extra mark on it appears only while the level-up
// can be paid and is allowed.
void MainScene_PC_Select::CheckPossibleLvUp(const CharacterPtr& owned) {
    Show(_goBtnLvUp, owned != nullptr);
    Show(_goLvUpEnable, owned && IsPossibleLvUp(owned));
}

// Three conditions must hold together: enough material, enough gold, and a level below the account
// level. The cost row is found by the current level, so the row for 4 prices the step to 5, and an
// account of level 4 cannot take that step however rich it is.
bool MainScene_PC_Select::IsPossibleLvUp(const CharacterPtr& owned) const {
    auto* gdm = Gdm();
    auto* pdm = Pdm();
    if (!owned || !gdm || !pdm) return false;
    const CharacterUpgradeData* up = pdm->FindPlayerUpgradeData(owned->_iLv);
    if (!up) return false;  // a level without a row cannot be raised
    int32_t mat = 0;
    // An account without this material falls through the loop with 0, which fails the test unless
    // the row asks for none.
    for (const auto& m : gdm->GetGameData_Inven_Mat())
        if (m->_strNo == "43004") {
            mat = m->_iCount;
            break;
        }
    return mat >= up->Material && gdm->GetTotalGold() >= up->Coin && owned->_iLv < gdm->GetUserLv();
}

void MainScene_PC_Select::BtnSelect() {
    auto* gdm = Gdm();
    const CharacterData* row = RowAt(_iCurrentCharacter);
    if (!gdm || !row) return;
    if (const CharacterPtr owned = OwnedOf(row)) {
        // The first loop clears the mark on the slot together with the record. The second covers
        // owned characters without a slot, so that one record at most stays in use.
        for (size_t i = 0; i < _listPCSlot.size(); ++i) {
            const CharacterPtr c = OwnedOf(RowAt(static_cast<int32_t>(i)));
            if (c && c->_bUse && c != owned) {
                c->_bUse = false;
                if (auto* slot = _listPCSlot[i].get()) slot->UseChar(false);
            }
        }
        for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
            if (c != owned) c->_bUse = false;
        owned->_bUse = true;
        if (auto* slot = _listPCSlot[_iCurrentCharacter].get()) slot->UseChar(true);
        // Must be set before the button is refreshed, since the selected mark compares the centred
        // index with this one.
        _iSelectedCharacter = _iCurrentCharacter;
        SetSelectCharacterBtn(1, *row);
        Trace(*this, fmt::format("characters: {} in use", row->No));
        gdm->SaveData({SaveDataType::CHARACTER});
        return;
    }
    // The offer is stored because the answer may come later, when another character may be
    // centred; PurchaseCharacter_Normal reads these fields and not the carousel.
    _iType = row->Cost_Type;
    _iAmount = row->Cost_Qty;
    _strCharcterNo = row->No;
    platform::Ref<MainScene_PC_Select> self(this);
    // Capturing by reference is sound because confirm runs before BtnSelect returns. The two inner
    // callbacks live longer and so copy self.
    auto confirm = [&] {
        const auto t = Locals({"local0038", "local0039", "local0075", "local0017"});
        lobbylinks::OpenYesNo(
            t[0], t[1],
            [self] {
                if (auto* s = self.get()) s->PurchaseCharacter_Normal();
            },
            [self] {
                if (auto* s = self.get()) s->PurchaseCharacter_No();
            },
            t[2], t[3]);
    };
    switch (_iType) {
        // Type 0 is granted without a question and without spending; types 1 and 2 ask only when
        // the balance covers the price, and type 7 cannot be bought.
        case 0: PurchaseCharacter_Normal(); break;
        case 1:
            if (gdm->GetTotalGold() >= _iAmount) confirm();
            else lobbylinks::Toast(Local("local0026"));
            break;
        case 2:
            if (gdm->GetTotalCash() >= _iAmount) confirm();
            else lobbylinks::Toast(Local("local0028"));
            break;
        case 7: lobbylinks::Toast(Local("local0116")); break;
        default: break;
    }
}

void MainScene_PC_Select::PurchaseCharacter_Normal() {
    auto* gdm = Gdm();
    auto* pdm = Pdm();
    if (!gdm || !pdm) return;
    const CharacterData* row = pdm->FindPlayerNormalData(_strCharcterNo);
    // A second yes, or one for a character already owned, neither grants nor spends again.
    if (!row || gdm->FindSaveData_Server_Inven_Char(_strCharcterNo)) return;
    // The balance may have changed since the question: a price that cannot be paid grants nothing.
    if ((_iType == 1 && gdm->GetTotalGold() < _iAmount) || (_iType == 2 && gdm->GetTotalCash() < _iAmount)) {
        lobbylinks::Toast(Local(_iType == 1 ? "local0026" : "local0028"));
        return;
    }
    // From here on the account is changed in memory, so each check that can refuse has to stand
    // above this line.
    gdm->AddSaveData_Inven_Character(InGameData_Character_Info::Create(_strCharcterNo));
    Trace(*this, fmt::format("characters: {} bought (cost type {}, {})", _strCharcterNo, _iType, _iAmount));
    if (_iType == 2) gdm->UseCash_NoUI(-_iAmount);
    else if (_iType == 1) gdm->UseGold_NoUI(-_iAmount);
    platform::Ref<MainScene_PC_Select> self(this);
    // Grant and payment go into one save request, so neither is sent without the other.
    gdm->SaveData(
        [self](bool ok) {
            if (auto* s = self.get()) s->SaveFinishAction_Normal(ok);
        },
        {SaveDataType::NORMAL, SaveDataType::CHARACTER, SaveDataType::PURCHASE});
    PlaySfx("fx_char_unlock");
}

// Nothing was granted or spent before the answer, so a refusal only has to show the model again
// without effects.
void MainScene_PC_Select::PurchaseCharacter_No() {
    lobbylinks::ShowModel(_selectedChar.get(), true);
    lobbylinks::ModelEffects(_selectedChar.get(), false, false);
}

void MainScene_PC_Select::SaveFinishAction_Normal(bool bResult) {
    if (!bResult) return;
    PurchaseCharacterFinishSetting();
    // The spending calls were the _NoUI variants, so the balance in the top bar is refreshed here,
    // after the save succeeded.
    if (_iType == 2) lobbylinks::SetTopCash();
    else if (_iType == 1) lobbylinks::SetTopGold();
}

void MainScene_PC_Select::PurchaseCharacterFinishSetting() {
    lobbylinks::ShowModel(_selectedChar.get(), true);
    lobbylinks::ModelEffects(_selectedChar.get(), true, false);
    if (const CharacterData* row = RowAt(_iCurrentCharacter)) SetSelectCharacterBtn(1, *row);
    if (_iCurrentCharacter >= 0 && _iCurrentCharacter < static_cast<int32_t>(_listPCSlot.size()))
        if (auto* slot = _listPCSlot[_iCurrentCharacter].get()) slot->SetCharcterSprite(true);
    // The bought character moves to the end of the owned group, so indices of characters owned
    // before, including _iSelectedCharacter, stay valid.
    SortOwnedFirst();
    int32_t first = -1;
    for (size_t i = 0; i < _listPCSlot.size(); ++i) {
        auto* slot = _listPCSlot[i].get();
        if (!slot) continue;
        const CharacterData* row = RowAt(static_cast<int32_t>(i));
        slot->SetPossibleLvUp(IsPossibleLvUp(OwnedOf(row)));
        if (slot->_data != row) {
            slot->ResetData();
            Bind(i);
            // The first slot whose row changed is where the bought character landed. With A, B
            // owned and C, D, E not, buying E gives A, B, E, C, D, and slot 2 is the first
            // difference. Buying C changes no slot, and no glide is needed.
            if (first < 0) first = static_cast<int32_t>(i);
        }
        slot->SetSelectedBg(false);
    }
    if (first >= 0) {
        Trace(*this, fmt::format("characters: the carousel glides to slot {}", first));
        SlotClickAction(first);
    }
    if (auto* gdm = Gdm()) CheckPossibleLvUp(gdm->FindSaveData_Server_Inven_Char(_strCharcterNo));
}

void MainScene_PC_Select::BtnLvUp() {
    const CharacterData* row = RowAt(_iCurrentCharacter);
    if (!row || !OwnedOf(row)) return;
    platform::Ref<MainScene_PC_Select> self(this);
    // The level-up popup gets a callback that redraws this screen, because level, gold and
    // material may have changed there.
    lobbylinks::OpenPCLvUp(row->No, [self] {
        if (auto* s = self.get()) s->UpdateInfoNoEffect();
    });
}

// Needed beside UpdateInfo, which returns at once when the centred index has not changed, as after
// a level-up.
void MainScene_PC_Select::UpdateInfoNoEffect() {
    CharacterInfoChange();
    StartModel(RowAt(_iCurrentCharacter), false);
}

platform::Routine MainScene_PC_Select::IECharacter(const CharacterData* row, bool bChangeEffect) {
    // The row pointer is kept across one frame. A sort in between does no harm, since it reorders
    // pointers in the list and leaves the rows in place.
    co_yield nullptr;
    if (!row) co_return;
    _selectedChar = lobbylinks::SetInvenChar_Return(row->No, _transChar.get() ? _transChar->transform() : nullptr, 1, -1);
    lobbylinks::ModelEffects(_selectedChar.get(), bChangeEffect, false);
}

void MainScene_PC_Select::BtnExit() {
    lobbylinks::ShowBottom2(true);
    lobbylinks::ShowInventoryMid();
    if (auto* inv = MainScene_Inventory::_this.get()) {
        Show(inv->_goInventory, true);
        inv->OpenInventory();
    }
    lobbylinks::SetUnderBarAnim(1);
    Trace(*this, "characters: closed, back to the equipment tab");
    // Deactivating comes last, once the inventory is back; it also triggers OnDisable, which takes
    // the back button action off.
    gameObject()->SetActive(false);
}

}  // namespace qm
