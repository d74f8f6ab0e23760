/*
 * Fills the level-up popup from the player, table and save managers, and carries out a level-up
 * when the upgrade button is pressed. SetData does all the drawing, both for a fresh opening and
 * for the refresh after a level-up, and its last argument tells the two apart. BtnUgrade works on
 * the character number SetData stored, repeats the cost and cap tests on current data, changes the
 * save data and then calls SetData again. The 3D model is placed by a coroutine one frame later
 * and is remembered until BtnExit, so refreshes reuse it.
 */
#include "lobby/MainScene_Popup_PC_LevelUp.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "equipment_shop/Player_Inven.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

using namespace equipui;

namespace {

// Both getters return null while their manager does not exist, so callers test the result before
// use.
GameDataManager* Gdm() { return GameDataManager::_this.get(); }
PlayerDataManager* Pdm() { return PlayerDataManager::_this.get(); }

// Takes the count of the first inventory row with the material's number; owning no such row counts
// as 0.
int32_t MaterialCount(GameDataManager& gdm) {
    for (const auto& m : gdm.GetGameData_Inven_Mat())
        if (m && m->_strNo == MainScene_Popup_PC_LevelUp::kMaterialNo) return m->_iCount;
    return 0;
}

void ShowTextParent(const platform::Ref<platform::Text>& t, bool on) { ShowParent(t, on); }

// The model is placed one frame after the opening; the popup may be gone by then.
platform::Routine PlaceModel(platform::Ref<MainScene_Popup_PC_LevelUp> self, std::string no) {
    co_yield nullptr;
    // The reference is resolved only after the yield, because a pointer taken before it could be
    // stale by now.
    MainScene_Popup_PC_LevelUp* p = self.get();
    if (!p || !p->gameObject()->activeInHierarchy()) co_return;
    Player_Inven* model =
        lobbylinks::SetInvenChar_Return(no, p->_transChar.get() ? p->_transChar->transform() : nullptr, 1, -1);
    // Remembering the model is what stops later SetData calls from starting another placement.
    p->_selectedCharacter = model;
    if (model) model->ChangeEffect(false);
}

}  // namespace

// Invoke finds the method by this text, so it must match the name SetData passes.
MainScene_Popup_PC_LevelUp::MainScene_Popup_PC_LevelUp() {
    RegisterMethod("TutorialCheck", &MainScene_Popup_PC_LevelUp::TutorialCheck);
}

void MainScene_Popup_PC_LevelUp::OnEnable() {
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_Popup_PC_LevelUp::BtnExit));
}
// Builds the action from the same object and method as OnEnable, which is how the registered entry
// is identified for removal.
void MainScene_Popup_PC_LevelUp::OnDisable() {
    if (auto* b = BackBtnManager::_this.get()) b->DeleteAction(BackAction::Of(this, &MainScene_Popup_PC_LevelUp::BtnExit));
}

void MainScene_Popup_PC_LevelUp::SetData(const std::string& strCharNo, std::function<void()> actionExit, bool bFirst) {
    _strCharNo = strCharNo;
    // The popup is reused: the first exit action given is kept for every later opening.
    if (!_actionExit && actionExit) _actionExit = std::move(actionExit);
    GameDataManager* gdm = Gdm();
    PlayerDataManager* pdm = Pdm();
    const CharacterData* row = pdm ? pdm->FindPlayerNormalData(strCharNo) : nullptr;
    if (!gdm || !row) return;
    const CharacterPtr owned = gdm->FindSaveData_Server_Inven_Char(strCharNo);
    // A character that is not owned is previewed with level 1 stats; BtnUgrade returns early for
    // it.
    const int32_t level = owned ? owned->_iLv : 1;
    const int32_t userLv = gdm->GetUserLv();
    const std::vector<const CharacterStatData*> talents = pdm->FindPlayerStatData(strCharNo);

    SetText(_txtName, row->GetLocalText_Name());
    SetText(_txtLv, fmt::format("Lv <color=#84FF00>{}</color>/{}", level, userLv));
    // Growth starts after level 1: with HP 100 and HP_Up 10, level 3 shows "120 (+10)". Attack
    // follows the same formula.
    SetText(_txtStatValues[0], fmt::format("{} (+{})", row->HP + row->HP_Up * (level - 1), row->HP_Up));
    // Chances are stored as fractions, so 0.05 becomes 5 before the percent sign is added.
    SetText(_txtStatValues[1], General(row->Dodge_Chance * 100) + "%");
    SetText(_txtStatValues[2], fmt::format("{} (+{})", row->At + row->At_Up * (level - 1), row->At_Up));
    SetText(_txtStatValues[3], General(row->Critical_Chance * 100) + "%");

    // Talents beyond the available text rows are not written. The unlock and lock lists are
    // checked separately because their lengths may differ.
    const size_t shown = std::min(_txtStatLv.size(), talents.size());
    for (size_t i = 0; i < shown; ++i) {
        SetText(_txtStatLv[i], fmt::format("Lv{}", talents[i]->Char_Level));
        const std::string desc = talents[i]->GetLocalText_Desc();
        if (i < _arrTelant_Unlock.size()) SetText(_arrTelant_Unlock[i], desc);
        if (i < _arrTelant_Lock.size()) SetText(_arrTelant_Lock[i], desc);
    }
    auto anim = [this](size_t i) { return i < _animStatUnlock.size() ? _animStatUnlock[i].get() : nullptr; };
    auto unlockText = [this](size_t i, bool on) {
        if (i < _arrTelant_Unlock.size()) ShowTextParent(_arrTelant_Unlock[i], on);
    };
    // The popup object is reused, so a fresh opening first drops pending triggers and returns each
    // row to its locked look. Rows the level has reached then go to the finished unlock state
    // through "UnlockEffectEnd", not through the "UnlockEffect" trigger used after a level-up.
    if (bFirst) {
        for (size_t i = 0; i < talents.size(); ++i) {
            if (auto* a = anim(i)) {
                a->ResetTrigger("UnlockEffect");
                a->ResetTrigger("UnlockEffectEnd");
            }
            unlockText(i, false);
            if (i < _arrTelant_Lock.size()) ShowTextParent(_arrTelant_Lock[i], true);
            if (level >= talents[i]->Char_Level) {
                unlockText(i, true);
                if (auto* a = anim(i)) a->SetTrigger("UnlockEffectEnd");
            }
        }
    } else {
        // After a level-up every reached row replays its unlock.
        for (size_t k = talents.size(); k-- > 0;)
            if (level >= talents[k]->Char_Level) {
                // With talents at levels 5, 10 and 15 and the character at 10, indexes 1 and 0 are
                // triggered, in that order, and index 2 is left as it was.
                unlockText(k, true);
                if (auto* a = anim(k)) a->SetTrigger("UnlockEffect");
            }
    }

    // The row of the current level holds the price of the next one: going from 7 to 8 is paid from
    // row 7. Without a row both needs read 0, yet the button stays unusable.
    const CharacterUpgradeData* cost = pdm->FindPlayerUpgradeData(level);
    const int32_t count = MaterialCount(*gdm);
    const int32_t needMat = cost ? cost->Material : 0;
    const int32_t needCoin = cost ? cost->Coin : 0;
    SetMaterialSprite(_imgMatIcon, kMaterialNo);
    SetText(_txtMaterialCount, fmt::format("{}/{}", count, needMat));
    for (const auto& t : _txtUpgradeCost) SetText(t, std::to_string(needCoin));

    // A level without a cost row cannot be raised.
    const bool capped = level >= userLv;
    // A character may equal the account level but not pass it. At account level 12, a level 11
    // character can be raised, while one at 12 is capped and the limit text shows 13.
    _bUpgradable = cost && count >= needMat && !capped && gdm->GetTotalGold() >= static_cast<int64_t>(needCoin);
    Show(_goBtnOk, _bUpgradable);
    Show(_goBtnNo, !_bUpgradable);
    Show(_goLvUpLimit, capped);
    if (capped) SetText(_txtLvUpLimit, std::to_string(userLv + 1));
    Trace(*this, fmt::format("levelup: {} Lv{}/{}, next level {} material (has {}) and {} gold (has {}), {}", strCharNo,
                             level, userLv, needMat, count, needCoin, gdm->GetTotalGold(),
                             _bUpgradable ? "possible" : (capped ? "capped" : "short")));

    // Only an opening without a model places one; after a level-up the existing model stays and
    // can play its effect.
    if (!_selectedCharacter) {
        if (auto* cm = CoroutineManager::_this.get()) cm->StartUpdateCoroutine(IECharacter(strCharNo), nullptr);
        else StartCoroutine(IECharacter(strCharNo));
    }
    lobbylinks::SetTouchTop(false);
    Invoke("TutorialCheck", 0.2f);
}

// Works out the conditions again instead of reading _bUpgradable, since gold, material or account
// level may have changed since the popup was drawn.
void MainScene_Popup_PC_LevelUp::BtnUgrade() {
    GameDataManager* gdm = Gdm();
    PlayerDataManager* pdm = Pdm();
    if (!gdm || !pdm) return;
    const CharacterPtr entry = gdm->FindSaveData_Server_Inven_Char(_strCharNo);
    if (!entry) return;  // only owned characters are raised
    const CharacterUpgradeData* cost = pdm->FindPlayerUpgradeData(entry->_iLv);
    const int32_t userLv = gdm->GetUserLv();
    const int32_t count = MaterialCount(*gdm);
    const bool matOk = cost && count >= cost->Material;
    const bool goldOk = cost && gdm->GetTotalGold() >= static_cast<int64_t>(cost->Coin);
    const bool lvOk = entry->_iLv < userLv;
    if (matOk && goldOk && lvOk) {
        const MatPtr mat = gdm->FindGameData_Inven_Mat(kMaterialNo);
        // All changes to material, achievement count, gold and level come before SaveData, so the
        // save request follows the complete level-up. The cost pointer still refers to the old
        // level's row after the level rises, which keeps the traced price right.
        mat->_iCount -= cost->Material;
        if (auto ach = gdm->GetSaveGameData_Achievement()) ach->_iCharacterLvUpCount += 1;
        // Spending is passed as a negative amount.
        gdm->UseGold(-cost->Coin);
        entry->_iLv += 1;
        Trace(*this, fmt::format("levelup: {} raised to Lv{} for {} material and {} gold", _strCharNo, entry->_iLv,
                                 cost->Material, cost->Coin));
        // Saved without waiting: the screen shows the new level at once.
        gdm->SaveData({SaveDataType::NORMAL, SaveDataType::CHARACTER, SaveDataType::ACHIEVEMENT, SaveDataType::INVEN});
        // Must follow the changes above, because it reads level, material and gold afresh. The
        // null exit action leaves the stored one in place, and false selects the unlock replay.
        SetData(_strCharNo, nullptr, false);
        if (Player_Inven* model = _selectedCharacter.get()) model->UpgradeEffect(true);
        PlaySfx("fx_char_levelup");
        return;
    }
    // Each refusal asks for its toast in this order; the toast host keeps the first on screen.
    std::string reasons;
    auto refuse = [&](const char* key) {
        lobbylinks::Toast(Local(key));
        reasons += reasons.empty() ? key : std::string(", ") + key;
    };
    // Without a cost row both the material and the gold test fail, so both toasts are requested.
    if (!matOk) refuse("local0044");
    if (!goldOk) refuse("local0026");
    if (!lvOk) refuse("local0054");
    Trace(*this, fmt::format("levelup: {} refused ({})", _strCharNo, reasons));
}

void MainScene_Popup_PC_LevelUp::BtnExit() {
    // Forgetting the model makes the next SetData place one for the character opened then.
    _selectedCharacter = nullptr;
    if (_actionExit) {
        // Calling a copy keeps the callable alive even if the callback replaces the member.
        auto action = _actionExit;  // kept for the next opening
        action();
    }
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup_3D();
    gameObject()->SetActive(false);
    lobbylinks::SetTouchTop(true);
    Trace(*this, "levelup: closed");
}

void MainScene_Popup_PC_LevelUp::TutorialCheck() {
    if (GameDataManager* gdm = Gdm(); gdm && !gdm->IsTutorial(TUTORIAL_TYPE::Character_LvUp))
        lobbylinks::StartMainTutorial(static_cast<int32_t>(TUTORIAL_TYPE::Character_LvUp));
}

// Not a coroutine itself: it hands PlaceModel a reference and its own copy of the number, so
// nothing in the waiting routine depends on a raw this pointer.
platform::Routine MainScene_Popup_PC_LevelUp::IECharacter(std::string strCharNo) {
    return PlaceModel(platform::Ref<MainScene_Popup_PC_LevelUp>(this), std::move(strCharNo));
}

// ---- the registry's door

void MainScene_PopupManager::PopupOpen_PC_LvUp(const std::string& strCharNo, Action actionExit) {
    MainScene_Popup_PC_LevelUp* p = _scrPopup_PC_LevelUp.get();
    if (!p) return;
    EnablePopup_3D();
    // Activation comes before SetData because PlaceModel gives up if the popup is inactive when it
    // resumes.
    p->gameObject()->SetActive(true);
    p->SetData(strCharNo, std::move(actionExit), true);
}

}  // namespace qm
