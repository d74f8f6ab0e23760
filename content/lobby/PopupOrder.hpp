#pragma once
// A lobby popup goes under the message popups (the reward list, the limit warning, the one- and
// two-button messages and the toasts), so those stay on top of it and take its taps.
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace content::lobby {

inline void UnderMessagePopups(qm::MainScene_PopupManager& pm, platform::GameObject* popup) {
    qm::MainScene_Popup_RewardList* list = pm._scrPopup_RewardList.get();
    if (!list || !popup || list->transform()->parent() != popup->transform()->parent()) return;
    popup->transform()->SetSiblingIndex(list->transform()->GetSiblingIndex());
}

}  // namespace content::lobby
