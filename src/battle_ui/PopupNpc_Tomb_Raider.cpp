/*
 * Lets the player give up one owned relic kind for a fixed reward relic. SetData lists the owned
 * kinds as icons, growing a reusable pool when needed; clicking one stores the choice and opens a
 * confirmation. TradeYes carries out the swap and leaves, while TradeNo goes back to the list.
 * bTrade_ ties these steps together: it is true only between a choice and its answer, so a Yes
 * without a choice trades nothing.
 */
#include "battle_ui/PopupNpc_Tomb_Raider.hpp"

#include <fmt/format.h>

#include "abilities/RelicIconButton.hpp"
#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
constexpr float kTutorialDelay = 0.2f;

// The first table row of the given kind, or nullptr when there is none.
const RelicData* FindRelicOfKind(const RelicManager& relics, RelicTemper t) {
    for (const RelicData& r : relics.GetRelicList())
        if (r.Type_enum == t) return &r;
    return nullptr;
}
}  // namespace

PopupNpc_Tomb_Raider::PopupNpc_Tomb_Raider() {
    RegisterMethod("TutorialCheck", &PopupNpc_Tomb_Raider::TutorialCheck);
}

void PopupNpc_Tomb_Raider::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupNpc_Tomb_Raider::Exit));
}
void PopupNpc_Tomb_Raider::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &PopupNpc_Tomb_Raider::Exit));
}

void PopupNpc_Tomb_Raider::SetData(const RelicData& data, int32_t iRewardLv) {
    _iRewardRelicLv = iRewardLv;
    _rewardData = data;
    bTrade_ = false;
    // Icons from an earlier fill stay in the pool. Hiding them all first means that after five
    // icons a list of three leaves the other two hidden.
    for (auto& icon : _listRelicIcon)
        if (icon) icon->gameObject()->SetActive(false);
    platform::Ref<PopupNpc_Tomb_Raider> self(this);
    // The icons outlive this call, so their click handler holds a Ref and tests it.
    auto click = [self](const RelicData& r) {
        if (self) self->ClickBtn(r);
    };
    std::size_t n = 0;
    std::string owned;
    if (const RelicManager* relics = RelicManager::_this.get()) {
        for (const auto& [kind, count] : relics->GetAcquireRelicTemperDic_ExceptCardSuffle()) {
            const RelicData* row = FindRelicOfKind(*relics, kind);
            // A kind without a row is passed over before n advances, so it leaves no gap among the
            // icons.
            if (!row) continue;
            // The pool grows just when it is used up: with two icons and three kinds, the third
            // kind finds n at 2 and makes a copy of the template.
            if (n == _listRelicIcon.size()) {
                platform::GameObject* copy = world().HasTemplate(_scrBtn)
                                                 ? world().Instantiate(_scrBtn, _rectContent ? _rectContent->transform() : nullptr)
                                                 : nullptr;
                RelicIconButton* icon = copy ? copy->GetComponent<RelicIconButton>() : nullptr;
                // Without a usable template the list ends here, keeping the kinds already shown.
                if (!icon) break;
                _listRelicIcon.emplace_back(icon);
            }
            RelicIconButton* icon = _listRelicIcon[n++].get();
            icon->SetRelicDataIconAndCount(*row, count, click);
            icon->gameObject()->SetActive(true);
            owned += fmt::format("{}{} x{}", owned.empty() ? "" : ", ", row->No, count);
        }
    }
    if (RelicIconButton* reward = _relicReward.get()) reward->SetRelicData(data, nullptr, iRewardLv);
    battle::Trace(world(), fmt::format("npc popup: the tomb raider offers relic {} at level {} for one of [{}]", data.No,
                                       iRewardLv, owned));
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_npc_tombraider");
    Invoke("TutorialCheck", kTutorialDelay);
    // The confirmation stays closed until an icon is clicked, even if the popup was last left with
    // it open.
    if (auto* go = _goPopup.get()) go->SetActive(false);
}

void PopupNpc_Tomb_Raider::ClickBtn(const RelicData& data) {
    // Copied, so TradeYes works from the popup's own row. Clicking another icon before answering
    // replaces the choice.
    _tradeData = data;
    bTrade_ = true;
    if (RelicIconButton* card = _relicTradeCheck.get()) card->SetRelicData(data, nullptr, 1);
    if (RelicIconButton* card = _relicRewardCheck.get()) card->SetRelicData(_rewardData, nullptr, _iRewardRelicLv);
    if (auto* go = _goPopup.get()) go->SetActive(true);
    battle::Trace(world(), fmt::format("npc popup: trade relic {} for {} at level {}?", data.No, _rewardData.No,
                                       _iRewardRelicLv));
}

void PopupNpc_Tomb_Raider::TradeYes() {
    if (auto* go = _goPopup.get()) go->SetActive(false);
    if (!bTrade_) return;  // no relic chosen: nothing to give away
    // Cleared before the swap, so a repeated Yes does not trade again.
    bTrade_ = false;
    if (RelicManager* relics = RelicManager::_this.get()) {
        // Removal comes before the grant: if the chosen relic and the reward are the same, the
        // other order would delete the new copies too. Giving up three copies for a reward at
        // level 2 removes three and adds two.
        relics->DeleteRelicAll(_tradeData.No);
        relics->AcquireRelicMulti(_rewardData.No, _iRewardRelicLv);
    }
    battle::Trace(world(), fmt::format("npc popup: relic {} traded for {} x{}", _tradeData.No, _rewardData.No,
                                       _iRewardRelicLv));
    PopupManager::PlayAcquireRelicEffect();
    Exit();
}

// Drops the choice but leaves the popup open, so another relic can be picked.
void PopupNpc_Tomb_Raider::TradeNo() {
    bTrade_ = false;
    if (auto* go = _goPopup.get()) go->SetActive(false);
}

void PopupNpc_Tomb_Raider::TutorialCheck() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    TutorialManager* tutorial = TutorialManager::_this.get();
    // Skipped once the account has this tutorial marked, or when either manager is missing.
    if (gdm && tutorial && !gdm->IsTutorial(TUTORIAL_TYPE::NPC_Tomb))
        tutorial->StartBattleTutorial(TUTORIAL_TYPE::NPC_Tomb, 0);
}

void PopupNpc_Tomb_Raider::Exit() {
    // Keeps the delayed tutorial from starting after the popup has closed.
    CancelInvoke("TutorialCheck");
    bTrade_ = false;
    battle::Trace(world(), "npc popup: the tomb raider left");
    if (PopupManager* popups = PopupManager::_this.get())
        popups->LeaveNpcPopup(gameObject());
    else
        gameObject()->SetActive(false);
    // After a trade this captures the swapped relics, since TradeYes calls Exit last; leaving
    // without a trade captures the run as well.
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SetAfootGameData();
}

}  // namespace qm
