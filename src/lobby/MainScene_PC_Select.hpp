/*
 * Declares the screen's state in three groups that must agree with each other: slots and their
 * scroll positions share one index, three indices tell the centred, the last drawn and the in-use
 * character apart, and a pending offer is kept until the player has answered.
 */
#pragma once
// MainScene_PC_Select: the lobby's character screen. Every playable character is a slot of a
// horizontal carousel, owned ones first; the centred one shows its name, level, stats, skill and
// lobby model; the player chooses the character in use, buys one, or opens its level-up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "equipment_shop/Player_Inven.hpp"
#include "lobby/PC_Select_Slot.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace platform {
class Camera;
}

namespace qm {

struct CharacterData;
class Player_Inven;

class MainScene_PC_Select : public platform::Component {
  public:
    std::vector<platform::Ref<PC_Select_Slot>> _listPCSlot;
    // Scrollbar value at which slot i is centred, from 0 to 1.
    std::vector<float> _arrPos;
    // Distance between two neighbouring positions; half of it is the catch range of a slot.
    float _fDis = 0;
    // Where the carousel should settle; may lie outside 0 to 1 for a moment.
    float _fScroll_pos = 0;
    // Index of the centred slot, also while its character is not owned.
    int32_t _iCurrentCharacter = 0;
    // Index whose details were drawn last; a difference from the centred one triggers a redraw.
    int32_t _iPreCharacter = 0;
    // Index of the character in use, changed by SetData and BtnSelect but not by scrolling.
    int32_t _iSelectedCharacter = 0;
    // False from SetData until ScrollbarMove has placed the bar; Update does nothing meanwhile.
    bool _bInit = false;
    // Cost type and price of the offer, copied from the row in BtnSelect.
    int32_t _iType = 0, _iAmount = 0;
    // Character the offer is for, kept apart from the centred index.
    std::string _strCharcterNo;
    platform::Ref<Player_Inven> _selectedChar;  // the lobby model on screen
    // World position of the last press, back to zero on release.
    platform::Vector2 _vec2MousePos{0, 0};
    platform::Camera* _camera = nullptr;

    std::string _slot;  // template of a slot
    platform::Ref<platform::GameObject> _rectContent;
    platform::Ref<platform::Scrollbar> _scrollbar;
    platform::Ref<platform::HorizontalLayoutGroup> _layout;
    platform::Ref<platform::GameObject> _goLeft, _goRight, _goSelected, _goBtnLvUp, _goLvUpEnable, _goLock;
    // Upper and lower edge of the area in which a press moves the carousel.
    platform::Ref<platform::GameObject> _tranUp, _tranDown;
    platform::Ref<platform::GameObject> _transChar;
    platform::Ref<platform::Text> _txtName, _txtLv;
    std::array<platform::Ref<platform::Text>, 4> _txtStatValues;  // HP, attack, dodge, critical
    platform::Ref<platform::Text> _txtSkillName, _txtSkillDesc, _txtCharacterCost, _txtSelectedBtn, _txtUnlockCondition;
    platform::Ref<platform::Image> _imgSkillIcon, _imgCharacterCost;

    MainScene_PC_Select();
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void SlotClickAction(int32_t iNum);
    void BtnArrow(int32_t iDir);
    void BtnSelect();
    void BtnLvUp();
    void BtnExit();
    void UpdateInfoNoEffect();

    void UpdateInfo();
    void CharacterInfoChange();
    void SetSelectCharacterBtn(int32_t iType, const CharacterData& row);
    void CheckPossibleLvUp(const CharacterPtr& owned);
    // False for a null argument, so the result of OwnedOf can be passed in directly.
    bool IsPossibleLvUp(const CharacterPtr& owned) const;
    void ScrollbarMove();
    void TutorialCheck();
    // Waits one frame before it replaces the model; a null row leaves the present one.
    platform::Routine IECharacter(const CharacterData* row, bool bChangeEffect);
    void PurchaseCharacter_Normal();
    void PurchaseCharacter_No();
    void SaveFinishAction_Normal(bool bResult);
    void PurchaseCharacterFinishSetting();

  private:
    // The pointer belongs to the table; do not keep an index across a sort.
    const CharacterData* RowAt(int32_t i) const;
    CharacterPtr OwnedOf(const CharacterData* row) const;
    void ShowInfo(const CharacterData& row, int32_t level);
    void ShowArrows(int32_t index);
    void SortOwnedFirst();
    void Bind(size_t i);
    void StartModel(const CharacterData* row, bool effect);
    float BarValue() const;
    void SetBar(float v);
};

}  // namespace qm
