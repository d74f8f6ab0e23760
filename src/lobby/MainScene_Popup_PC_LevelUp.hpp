#pragma once
// MainScene_Popup_PC_LevelUp: raises an owned character's level on the 3D popup canvas. It shows
// the character's stats at its level, its talent rows (unlocked once the level reaches them), the
// cost of the next level in material "43004" and gold, and refuses when either is short or the
// character would pass the account level. A level-up spends, saves without waiting and refreshes
// at once; the model under `_transChar` plays its upgrade effect.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class Player_Inven;

class MainScene_Popup_PC_LevelUp : public platform::Component {
  public:
    static constexpr const char* kMaterialNo = "43004";

    // ---- scene-set
    platform::Ref<platform::GameObject> _transChar;
    platform::Ref<platform::GameObject> _goBtnOk, _goBtnNo;
    platform::Ref<platform::GameObject> _goLvUpLimit;
    platform::Ref<platform::Text> _txtLvUpLimit;
    platform::Ref<platform::Text> _txtName, _txtLv;
    std::array<platform::Ref<platform::Text>, 4> _txtStatValues;  // HP, dodge, attack, critical
    // One each per talent row; the unlock and lock texts are switched through their parents.
    std::vector<platform::Ref<platform::Text>> _txtStatLv, _arrTelant_Unlock, _arrTelant_Lock;
    std::vector<platform::Ref<platform::Animator>> _animStatUnlock;
    platform::Ref<platform::Image> _imgMatIcon;
    platform::Ref<platform::Text> _txtMaterialCount;
    std::array<platform::Ref<platform::Text>, 2> _txtUpgradeCost;

    // ---- state
    platform::Ref<Player_Inven> _selectedCharacter;  // empty while closed
    std::function<void()> _actionExit;
    std::string _strCharNo;

    MainScene_Popup_PC_LevelUp();
    void OnEnable() override;
    void OnDisable() override;

    void SetData(const std::string& strCharNo, std::function<void()> actionExit, bool bFirst);
    void BtnUgrade();
    void BtnExit();
    void TutorialCheck();
    platform::Routine IECharacter(std::string strCharNo);

  private:
    bool _bUpgradable = false;  // the button's usable look is shown
};

}  // namespace qm
