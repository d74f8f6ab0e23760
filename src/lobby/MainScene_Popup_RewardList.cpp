/*
 * Shows received rewards by filling one slot per entry and lighting the decorative lines, and
 * writes a boost's percentage text. The popup is reused, so each fill starts from a fully hidden
 * state.
 */
#include "lobby/MainScene_Popup_RewardList.hpp"

#include <charconv>

#include <fmt/format.h>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"

namespace qm {

void MainScene_Popup_RewardList::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_RewardList::BtnExit));
}
void MainScene_Popup_RewardList::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_RewardList::BtnExit));
}

void MainScene_Popup_RewardList::HideAll() {
    for (auto& s : _listSlot)
        if (s) s->gameObject()->SetActive(false);
    for (auto& l : _goLine)
        if (l) l->SetActive(false);
}

// More rewards than slots are not drawn (the scene sizes the slots for the largest grant).
void MainScene_Popup_RewardList::SetData(const std::vector<RewardListData>& data) {
    HideAll();
    for (std::size_t i = 0; i < data.size() && i < _listSlot.size(); ++i) {
        if (auto* s = _listSlot[i].get()) {
            s->gameObject()->SetActive(true);
            s->SetData(data[i]);
        }
        if (!_goLine.empty())
            if (auto* l = _goLine[i % 4 < _goLine.size() ? i % 4 : 0].get()) l->SetActive(true);
    }
    if (auto* audio = AudioManager::_this.get()) audio->PlaySFX("fx_reward_ui");
}

void MainScene_Popup_RewardList::SetData(const RewardListData& data) { SetData(std::vector<RewardListData>{data}); }

void MainScene_RewardBoostSlot::SetData(const ConfigData& data) {
    int32_t value = 0;
    // Parsing stops at the first non-digit, so "15.5" gives 15. Text with no leading number leaves
    // the value at 0 and shows "0%".
    std::from_chars(data._strValue1.data(), data._strValue1.data() + data._strValue1.size(), value);
    if (auto* t = _txtDesc.get()) t->SetText(fmt::format("{}%", value));
}

}  // namespace qm
