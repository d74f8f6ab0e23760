#pragma once
// PopupPause: the acquired relics, the music and sound switches and the way home. The settings
// file is written on leaving (Continue, BtnHome), not on each switch.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace qm {
class RelicIconButton;
struct RelicData;
}  // namespace qm

namespace qm {

class PopupPause : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _rectContent;
    platform::Ref<platform::GameObject> _goHomeBtn;
    platform::Ref<platform::GameObject> _goBtnBGM_Off;
    platform::Ref<platform::GameObject> _goBtnSFX_Off;
    std::string _scrBtn = "RelicIconButton_Small";  // template of one relic icon
    // One icon per acquired kind: its picture and count; a tap opens the relic's information.
    std::vector<platform::Ref<RelicIconButton>> _listRelicIcon;
    bool _bListCreated = false;
    int32_t _iSettingsWrites = 0;  // settings files written by this popup

    void OnEnable() override;
    void OnDisable() override;
    void SetData();
    void Continue();
    void BtnSoundBgm();
    void BtnSoundSFX();
    void BtnHome();
    void ActionYes();
    void ActionNo() {}
    void ClickBtn(const RelicData& data);

  private:
    void WriteSettings();
};

// Popup_LimitWarning: the storage limits a grant would exceed, one row each.
class Popup_LimitWarning : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _transParent;
    platform::Ref<platform::Text> _textLimit;
    std::vector<platform::Ref<platform::GameObject>> _goTitle;
    std::vector<platform::Ref<platform::Text>> _listLimitText;

    void SetData(int32_t iTitleType, const std::vector<int32_t>& iLimitType);
    void FindText(const std::string& strText);
    void BtnBg() { gameObject()->SetActive(false); }
    // The row of one limit code; empty for a code outside 0 to 12.
    static std::string RowText(int32_t iType);
};

}  // namespace qm
