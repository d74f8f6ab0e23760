/*
 * Lays the store's offers out over its buttons and keeps the gold and cash totals up to date.
 * SetData fills or hides the buttons and hands each filled one a callback to SetWealthData; the
 * buttons carry out the purchases themselves and call back afterwards. The totals join the
 * account's balance with the run's, the same sum a button tests a price against. Leaving goes
 * through Exit, from the back key as well.
 */
#include "battle_ui/PopupNpc_Store.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupNpc_Store_Btn.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

namespace {
constexpr float kTutorialDelay = 0.2f;
}

// Makes the method reachable by name for the delayed call in SetData and its cancelling in Exit.
PopupNpc_Store::PopupNpc_Store() { RegisterMethod("TutorialCheck", &PopupNpc_Store::TutorialCheck); }

void PopupNpc_Store::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupNpc_Store::Exit));
}
void PopupNpc_Store::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &PopupNpc_Store::Exit));
}

void PopupNpc_Store::SetData(const std::vector<const StoreRewardData*>& datas) {
    // Comes first so that the trace below reads the current totals from the text fields.
    SetWealthData();
    platform::Ref<PopupNpc_Store> self(this);
    std::string goods;
    // Runs over the buttons, not the offers: with three buttons and two offers the third is
    // hidden, and offers beyond the last button are not shown. A null offer hides its own button
    // and leaves the others in place.
    for (std::size_t i = 0; i < _scrBtn.size(); ++i) {
        PopupNpc_Store_Btn* btn = _scrBtn[i].get();
        if (!btn) continue;
        const bool offer = i < datas.size() && datas[i];
        btn->gameObject()->SetActive(offer);
        if (!offer) continue;
        // The button keeps this callback beyond the call, hence the Ref and the test before use.
        btn->SetData(*datas[i], [self] {
            if (self) self->SetWealthData();
        });
        goods += fmt::format("{}{} for {} {}", goods.empty() ? "" : ", ", datas[i]->Reward_No, datas[i]->Cost_Qty,
                             datas[i]->Cost_Type == PopupNpc_Store_Btn::kCostGold ? "gold" : "cash");
    }
    battle::Trace(world(), fmt::format("store: shown [{}]; gold {}, cash {}", goods,
                                       _txtGold ? _txtGold->text() : "-", _txtCash ? _txtCash->text() : "-"));
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_npc_store");
    Invoke("TutorialCheck", kTutorialDelay);
}

void PopupNpc_Store::SetWealthData() {
    const GameDataManager* account = GameDataManager::_this.get();
    const GameInfoManager* run = GameInfoManager::_this.get();
    // The run's part may be negative after purchases: an account with 500 and a run at -120 shows
    // 380. A missing manager adds 0.
    const int64_t cash = (account ? account->GetTotalCash() : 0) + (run ? run->GetTotalCash() : 0);
    const int64_t gold = (account ? account->GetTotalGold() : 0) + (run ? run->GetTotalGold() : 0);
    if (auto* t = _txtCash.get()) t->SetText(std::to_string(cash));
    if (auto* t = _txtGold.get()) t->SetText(std::to_string(gold));
}

void PopupNpc_Store::TutorialCheck() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    TutorialManager* tutorial = TutorialManager::_this.get();
    if (gdm && tutorial && !gdm->IsTutorial(TUTORIAL_TYPE::NPC_Store))
        tutorial->StartBattleTutorial(TUTORIAL_TYPE::NPC_Store, 0);
}

// Each confirmed purchase has captured the run already.
void PopupNpc_Store::Exit() {
    // Cancelled first, so a quick exit cannot be followed by the store tutorial.
    CancelInvoke("TutorialCheck");
    battle::Trace(world(), "store: left");
    if (PopupManager* popups = PopupManager::_this.get())
        popups->LeaveNpcPopup(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace qm
