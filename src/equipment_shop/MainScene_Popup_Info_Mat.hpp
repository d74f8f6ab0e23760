#pragma once
// MainScene_Popup_Info_Mat: one material (icon, name, owned count, description).
// MainScene_Popup_Inven_Mat: the grid of every material held; its cells only grow.
#include <vector>

#include "equipment_shop/Inventory_Slot.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct CharacterData;

class MainScene_Popup_Info_Mat : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Text> _txtTitle;
    platform::Ref<platform::Text> _txtCount;
    platform::Ref<platform::Text> _txtDesc;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(const MatPtr& mat);
    void BtnExit();
};

class MainScene_Popup_Inven_Mat : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _rectContent;
    std::string _prefInvenMatSlot;  // template of a material cell
    platform::Ref<platform::GameObject> _goNoMaterials;
    std::vector<platform::Ref<Inventory_Slot>> _listSlotMat;

    void OnEnable() override;
    void OnDisable() override;
    void SetData();
    void BtnExit();
};

// MainScene_Popup_Info_Char: one character's name and base stats, with a way to the character
// screen. Nothing in the lobby opens it.
class MainScene_Popup_Info_Char : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtName;
    std::vector<platform::Ref<platform::Text>> _txtStatValues;  // HP, attack, dodge, critical

    void OnEnable() override;
    void OnDisable() override;
    void SetData(const CharacterData& row);
    void BtnExit();
    void BtnChange();
};

}  // namespace qm
