/*
 * Shows one store offer and carries its purchase from the click to the payment. SetData copies the
 * offer and resets the button; Click tests the balance and opens either a refusal message or a
 * yes/no question, whose answer comes back to ActionYes or ActionNo. ActionYes tests the balance
 * again, books the price and the item on the run, and marks the button sold out. It then closes
 * the popup canvas, tells the store to refresh its totals and captures the run.
 */
#include "battle_ui/PopupNpc_Store_Btn.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

namespace {
constexpr int32_t kRewardEquipment = 41;
constexpr int32_t kRewardMaterial = 42;
}  // namespace

void PopupNpc_Store_Btn::SetData(const StoreRewardData& data, std::function<void()> action) {
    // The texts are looked up once per button; later fills reuse them.
    if (!bValues_) {
        values = {LocalizedText("local0026"), LocalizedText("local0027"), LocalizedText("local0028")};
        bValues_ = true;
    }
    _data = data;
    _actionDataUpdate = std::move(action);
    // Buttons are reused between offers, so this undoes the sold-out look that ActionYes leaves
    // behind.
    if (auto* b = _btn.get()) b->SetInteractable(true);
    if (auto* go = _goDown.get()) go->SetActive(true);
    if (auto* go = _goSoldOut.get()) go->SetActive(false);

    const EquipmentManager* equipment = EquipmentManager::_this.get();
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (data.Reward_Type == kRewardMaterial) {
        if (auto* t = _txtSub.get()) t->SetText(fmt::format("x{0}", data.Reward_Qty));
        // Without a table row the item's number stands in for its name.
        const MaterialData* mat = equipment ? equipment->FindMaterialData(data.Reward_No) : nullptr;
        if (auto* t = _txtName.get()) t->SetText(mat ? mat->GetLocalText_ItemName() : data.Reward_No);
        if (auto* img = _imgIcon.get()) img->sprite = atlas ? atlas->GetMaterialSprite(data.Reward_No) : nullptr;
        if (auto* img = _imgBg.get()) img->sprite = atlas ? atlas->GetBgEquip(1) : nullptr;
    } else if (data.Reward_Type == kRewardEquipment) {
        if (auto* t = _txtSub.get()) t->SetText(fmt::format("Lv{0}", "01"));
        const EquipmentData* item = equipment ? equipment->FindEquipment(data.Reward_No) : nullptr;
        if (auto* t = _txtName.get()) t->SetText(item ? item->GetLocalText_ItemName() : data.Reward_No);
        if (auto* img = _imgIcon.get()) img->sprite = atlas ? atlas->GetEquipSprite(data.Reward_No) : nullptr;
        // The background depends on the item's class, so an unknown item gets none; materials use
        // background 1 throughout.
        if (auto* img = _imgBg.get()) img->sprite = atlas && item ? atlas->GetBgEquip(item->Class) : nullptr;
    }
    if (auto* img = _imgCostIcon.get()) {
        if (data.Cost_Type == kCostCash)
            img->sprite = atlas ? atlas->GetEtcSprite("icon_cash") : nullptr;
        else if (data.Cost_Type == kCostGold)
            img->sprite = atlas ? atlas->GetEtcSprite("icon_gold") : nullptr;
    }
    if (auto* t = _txtCost.get()) {
        t->color = platform::Color(1, 1, 1, 1);
        t->SetText(std::to_string(data.Cost_Qty));
    }
}

// The sold-out object's own active flag is the record of the sale; with no such object bound the
// answer is false.
bool PopupNpc_Store_Btn::IsSoldOut() const {
    const auto* go = _goSoldOut.get();
    return go && go->activeSelf();
}

int64_t PopupNpc_Store_Btn::Balance() const {
    const GameDataManager* account = GameDataManager::_this.get();
    const GameInfoManager* run = GameInfoManager::_this.get();
    if (_data.Cost_Type == kCostGold)
        return (account ? account->GetTotalGold() : 0) + (run ? run->GetTotalGold() : 0);
    if (_data.Cost_Type == kCostCash)
        return (account ? account->GetTotalCash() : 0) + (run ? run->GetTotalCash() : 0);
    // Below any price of zero or more, so an offer in another currency does not pass as
    // affordable.
    return -1;
}

void PopupNpc_Store_Btn::Click() {
    if (_data.Cost_Type != kCostGold && _data.Cost_Type != kCostCash) return;
    PopupManager* popups = PopupManager::_this.get();
    if (!popups) return;
    platform::Ref<PopupNpc_Store_Btn> self(this);
    // Shared by both popups below: the message's OK and the question's No each just close the
    // canvas.
    auto no = [self] {
        if (self) self->ActionNo();
    };
    // A balance equal to the price is enough: 250 against a price of 250 goes on to the question,
    // 249 gets the message.
    if (Balance() < _data.Cost_Qty) {
        battle::Trace(world(), fmt::format("store: {} costs {} {}, not enough", _data.Reward_No, _data.Cost_Qty,
                                           _data.Cost_Type == kCostGold ? "gold" : "cash"));
        popups->PopupOk("", _data.Cost_Type == kCostGold ? values[0] : values[2], no);
        return;
    }
    popups->PopupYesNo("", values[1],
                       [self] {
                           if (self) self->ActionYes();
                       },
                       no);
}

void PopupNpc_Store_Btn::ActionYes() {
    // Tested again because the balance may have changed while the question was open.
    if (Balance() >= _data.Cost_Qty && (_data.Cost_Type == kCostGold || _data.Cost_Type == kCostCash)) {
        if (GameInfoManager* run = GameInfoManager::_this.get()) {
            // Spending is booked as a negative amount on the run, and the account is left alone.
            // With 100 on the account and 50 in the run, a price of 120 takes the run to -70 and
            // the joint balance from 150 to 30.
            if (_data.Cost_Type == kCostGold)
                run->_infoData._iUseGold -= _data.Cost_Qty;
            else
                run->_infoData._iUseCash -= _data.Cost_Qty;
            run->SetInfo_Item(_data.Reward_Type, _data.Reward_No, _data.Reward_Qty);
        }
        // Blocks a second purchase of the same offer until SetData fills the button again.
        if (auto* b = _btn.get()) b->SetInteractable(false);
        if (auto* go = _goSoldOut.get()) go->SetActive(true);
        if (auto* go = _goDown.get()) go->SetActive(false);
        battle::Trace(world(), fmt::format("store: bought {} x{} for {} {}", _data.Reward_No, _data.Reward_Qty,
                                           _data.Cost_Qty, _data.Cost_Type == kCostGold ? "gold" : "cash"));
    } else {
        battle::Trace(world(), fmt::format("store: {} no longer affordable; nothing bought", _data.Reward_No));
    }
    // Reached whether or not the purchase went through, so the question's canvas closes in both
    // cases. The capture comes last so that it holds the payment and the item.
    if (PopupManager* popups = PopupManager::_this.get()) popups->DisablePopupCanvas();
    if (_actionDataUpdate) _actionDataUpdate();
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SetAfootGameData();
}

// Nothing was booked, so neither the totals nor the captured run need renewing.
void PopupNpc_Store_Btn::ActionNo() {
    if (PopupManager* popups = PopupManager::_this.get()) popups->DisablePopupCanvas();
}

}  // namespace qm
