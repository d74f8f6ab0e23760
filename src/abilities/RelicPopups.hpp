#pragma once
// The small relic popups: one owned relic's card (from the pause list), one description text,
// and the end-of-run list of the relics the next chapter unlocks with the way back to the lobby.
#include <string>
#include <vector>

#include "abilities/RelicIconButton.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class PopupRelicInfomation : public platform::Component {
  public:
    platform::Ref<RelicIconButton> _relic;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(const RelicData& data);
    void Exit() { gameObject()->SetActive(false); }
};

class PopupRelicDescription : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtDesc;

    void SetData(const std::string& strDesc) {
        if (_txtDesc) _txtDesc->SetText(strDesc);
    }
};

class PopupRelicUnlock : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _transContent;
    std::string _iconPref;  // the card template's name
    std::vector<platform::Ref<RelicIconButton>> _listSlot;

    void OnEnable() override;
    void OnDisable() override;
    void SetData();
    void BtnHome();
    void Exit();
};

}  // namespace qm
