#pragma once
// PC_Select_Slot: one character of the carousel: portrait, name and the selected, in-use and
// level-up marks; a tap reports its index.
#include <cstdint>
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

struct CharacterData;

class PC_Select_Slot : public platform::Component {
  public:
    const CharacterData* _data = nullptr;
    int32_t _iIndex = 0;
    std::function<void(int32_t)> _action;
    bool _bOwn = false;
    platform::Ref<platform::GameObject> _goSelectedBg;
    platform::Ref<platform::GameObject> _goUsedEffect;
    platform::Ref<platform::GameObject> _goPossibleLvUpEffect;
    platform::Ref<platform::Image> _imgCharacter;
    platform::Ref<platform::Text> _txtName;

    void SetData(const CharacterData* row, int32_t index, std::function<void(int32_t)> action, bool lvUp, bool inUse);
    void ResetData();
    void SetCharcterSprite(bool owned);
    void SetPossibleLvUp(bool on);
    void SetSelectedBg(bool on);
    void UseChar(bool on);
    void BtnSlot();
    bool IsOwn() const { return _bOwn; }
    const CharacterData* GetPlayerData() const { return _data; }
};

}  // namespace qm
