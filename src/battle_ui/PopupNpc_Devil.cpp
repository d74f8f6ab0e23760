/*
 * Shows up to two relics as cards and gives the clicked one for free, for either of two NPCs.
 * SetData fills the cards and stores the NPC type, which later selects the tutorial and the trace
 * wording. A click grants the relic and then takes the same Exit as the back key, so the player
 * can also leave with nothing. Exit captures the run last, after any grant.
 */
#include "battle_ui/PopupNpc_Devil.hpp"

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
const char* Name(NPCType t) { return t == NPCType::DOCTOR ? "doctor" : "devil"; }
}  // namespace

// Invoke and CancelInvoke address the method by this string, so the name has to match in all three
// places.
PopupNpc_Devil::PopupNpc_Devil() { RegisterMethod("TutorialCheck", &PopupNpc_Devil::TutorialCheck); }

void PopupNpc_Devil::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupNpc_Devil::Exit));
}
void PopupNpc_Devil::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &PopupNpc_Devil::Exit));
}

void PopupNpc_Devil::SetData(const RelicData* dataA, const RelicData* dataB, NPCType eType) {
    platform::Ref<PopupNpc_Devil> self(this);
    // Two entries, matching the fixed size of _relic, so the loop index fits both arrays. An
    // unbound card is skipped without shifting the other relic to a different slot.
    const RelicData* data[2] = {dataA, dataB};
    for (std::size_t i = 0; i < _relic.size(); ++i) {
        RelicIconButton* card = _relic[i].get();
        if (!card) continue;
        card->gameObject()->SetActive(data[i] != nullptr);
        if (data[i])
            card->SetRelicData(*data[i],
                               [self](const RelicData& r) {
                                   if (self) self->Click(r);
                               },
                               true);
    }
    // Set before the delayed TutorialCheck and before a click can arrive, as both read it.
    _eType = eType;
    battle::Trace(world(), std::string("npc popup: the ") + Name(eType) + " shows relics " +
                               (dataA ? dataA->No : "-") + " and " + (dataB ? dataB->No : "-"));
    if (AudioManager* audio = AudioManager::_this.get())
        audio->PlaySFX(eType == NPCType::DOCTOR ? "fx_npc_doctor" : "fx_npc_devil");
    Invoke("TutorialCheck", kTutorialDelay);
}

void PopupNpc_Devil::Click(const RelicData& data) {
    battle::Trace(world(), std::string("npc popup: relic ") + data.No + " taken from the " + Name(_eType));
    // The grant goes by relic kind and has to come before Exit, which captures the run; the other
    // way round the capture would miss the relic.
    if (RelicManager* relics = RelicManager::_this.get()) relics->AcquireRelic(data.Type_enum);
    PopupManager::PlayAcquireRelicEffect();
    Exit();
}

void PopupNpc_Devil::TutorialCheck() {
    const TUTORIAL_TYPE type = _eType == NPCType::DOCTOR ? TUTORIAL_TYPE::NPC_Doctor : TUTORIAL_TYPE::NPC_Devil;
    const GameDataManager* gdm = GameDataManager::_this.get();
    TutorialManager* tutorial = TutorialManager::_this.get();
    // Starts the tutorial just when the account does not have it marked yet; a missing manager
    // skips it.
    if (gdm && tutorial && !gdm->IsTutorial(type)) tutorial->StartBattleTutorial(type, 0);
}

void PopupNpc_Devil::Exit() {
    // Leaving within the 0.2 delay would otherwise start the tutorial over a popup that is already
    // closed.
    CancelInvoke("TutorialCheck");
    battle::Trace(world(), std::string("npc popup: the ") + Name(_eType) + " left");
    if (PopupManager* popups = PopupManager::_this.get())
        popups->LeaveNpcPopup(gameObject());
    else
        gameObject()->SetActive(false);
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SetAfootGameData();
}

}  // namespace qm
