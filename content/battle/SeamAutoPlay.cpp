#include "content/battle/SeamAutoPlay.hpp"

#include <fmt/format.h>

#include "abilities/PopupRelicAcquire.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/Gate.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/InputQueue.hpp"

namespace content::battle {

void SeamAutoPlay::TapWaitingPopup() {
    auto shown = [&](const char* path) {
        auto* go = world().Find(path);
        return go && go->activeInHierarchy();
    };
    const char* button = nullptr;
    if (shown("PopupCanvas/PopupFinish/RelicUnlock"))
        button = "PopupCanvas/PopupFinish/RelicUnlock/BtnHome";
    else if (shown("PopupCanvas/PopupFinish"))
        button = "PopupCanvas/PopupFinish/Result/BtnExit";
    else if (shown("PopupCanvas/PopupFinish_Daily"))
        button = "PopupCanvas/PopupFinish_Daily/BtnExit";
    else if (shown("PopupCanvas/PopupFinish_TimeAttack"))
        button = "PopupCanvas/PopupFinish_TimeAttack/BtnExit";
    else if (shown("PopupCanvas/PopupStartReward_TimeAttack"))
        button = "PopupCanvas/PopupStartReward_TimeAttack/Offer0";
    else if (shown("PopupCanvas/PopupStartReward"))
        button = "PopupCanvas/PopupStartReward/Card1";
    else if (shown("PopupCanvas/PopupPause"))
        button = "PopupCanvas/PopupPause/BtnContinue";
    if (!button) {
        tapTimer_ = 0;
        return;
    }
    if ((tapTimer_ += world().time().unscaledDeltaTime) < 1.0f) return;
    tapTimer_ = 0;
    qm::battle::Trace(world(), std::string("seam: tap ") + button);
    world().Get<platform::InputQueue>().Tap(button);
}

void SeamAutoPlay::Update() {
    TapWaitingPopup();
    auto* sm = qm::StageManager::_this.get();
    if (!sm) return;
    // A relic offer waits for a tap (the battle is paused meanwhile): take the first card.
    if (auto* offer = qm::PopupRelicAcquire::_this.get();
        offer && offer->gameObject()->activeSelf() && offer->IsPossibleTouch() && !offer->_listRelic.empty() &&
        offer->_listRelic[0]) {
        qm::battle::Trace(world(), "seam: the first relic card tapped");
        offer->_listRelic[0]->PointClick();
    }
    const float dt = world().time().deltaTime;
    if (auto* tutorial = qm::TutorialManager::_this.get(); tutorial && tutorial->_eTutorialType == 1) {
        if ((tutorialTimer_ += dt) >= 1.0f) {
            tutorialTimer_ = 0;
            qm::battle::Trace(world(), "seam: movement tutorial done");
            tutorial->FinishBattleTutorial(1);
        }
    }
    if (!sm->_bStageStart) killTimer_ = 0;
    if (auto* enemies = qm::EnemyManager::_this.get(); enemies && sm->_bStageStart) {
        if ((killTimer_ += dt) >= _fKillInterval) {
            for (auto& e : enemies->_listInUseEnemy)
                if (e && !e->IsDead() && e->gameObject()->activeInHierarchy()) {
                    killTimer_ = 0;
                    qm::battle::Trace(world(), fmt::format("seam: enemy {}{} killed", e->_iEnemyNo,
                                                           e->_iLocator == 1 ? " (boss)" : ""));
                    e->UseHp(-e->_iHp);
                    break;
                }
        }
    }
    qm::Gate* gate = sm->GetGate();
    const bool npc = qm::CharacterManager::_this && qm::CharacterManager::_this->_bNpcEnable;
    if (sm->_bStageStart && gate && gate->IsGateOn() && !npc) {
        if ((gateTimer_ += dt) >= _fGateDelay) {
            gateTimer_ = 0;
            qm::battle::Trace(world(), "seam: the player walks into the gate");
            gate->PlayerEnter();
        }
    } else {
        gateTimer_ = 0;
    }
}

}  // namespace content::battle
