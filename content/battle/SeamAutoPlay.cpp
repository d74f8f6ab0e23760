#include "content/battle/SeamAutoPlay.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/Gate.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "platform/physics/Collider.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/World.hpp"

namespace content::battle {

// The player walks up to the NPC waiting at the gate (whether the camera shows it yet or not).
void SeamAutoPlay::TouchShownNpc(qm::StageManager* sm, float dt) {
    qm::CharacterManager* npcs = qm::CharacterManager::_this.get();
    qm::PlayerManager* players = qm::PlayerManager::_this.get();
    qm::Player* player = players ? players->GetPlayer() : nullptr;
    platform::Collider* body = player ? player->GetComponentInChildren<platform::Collider>() : nullptr;
    if (!npcs || !npcs->_bNpcEnable || !body) {
        npcTimer_ = 0;
        return;
    }
    // The NPC waiting for the room's clear is the one placed at the gate.
    const platform::Vector3 gate = sm->GetStage() ? sm->GetStage()->GetGatePos() : platform::Vector3(0, 0, 0);
    for (auto* slot : {&npcs->_scrNpc_Store, &npcs->_scrNpc_Devil, &npcs->_scrNpc_TombRaider, &npcs->_scrNpc_Doctor}) {
        qm::CharacterNpc* npc = slot->get();
        if (!npc || platform::math::Distance(npc->transform()->position(), gate - platform::Vector3(0, 0, 2)) > 0.01f)
            continue;
        if ((npcTimer_ += dt) < _fGateDelay) return;
        npcTimer_ = 0;
        qm::battle::Trace(world(), "seam: the player walks into the NPC");
        npc->TriggerAction(body);
        return;
    }
}

void SeamAutoPlay::Update() {
    auto* sm = qm::StageManager::_this.get();
    if (!sm) return;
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
    TouchShownNpc(sm, dt);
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
