#include "content/battle/SeamAutoPlay.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/Gate.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/GameState.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/InputQueue.hpp"

namespace content::battle {

namespace {
bool g_seamAutoPlay = true;
const bool kResetWithWorld = qm::GameState::AddReset(+[] { g_seamAutoPlay = true; });
}  // namespace

void SetSeamAutoPlay(bool on) { g_seamAutoPlay = on; }
bool SeamAutoPlayOn() { return g_seamAutoPlay; }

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

namespace {

// The player's weapon has started its fire loop and its projectile kind has a template.
bool WeaponCanFire() {
    const qm::PlayerManager* pm = qm::PlayerManager::_this.get();
    const qm::Player_Fire* fire = pm ? pm->GetPlayerFire() : nullptr;
    const qm::BulletDataManager* data = qm::BulletDataManager::_this.get();
    return fire && fire->_bFire && data && data->GetPlyaerBullet2(fire->_eBullet);
}

}  // namespace

void SeamAutoPlay::WalkTowardTarget(float dt) {
    qm::PlayerManager* pm = qm::PlayerManager::_this.get();
    qm::Player_Fire* fire = pm ? pm->GetPlayerFire() : nullptr;
    qm::Player* player = pm ? pm->GetPlayer() : nullptr;
    const qm::EnemyManager* enemies = qm::EnemyManager::_this.get();
    if (!fire || !player || !enemies || player->IsDead() || fire->_transNearestEnemy) return;
    platform::Transform* me = player->GetMyTransform();
    const platform::Vector3 from = me->position();
    qm::Enemy* nearest = nullptr;
    float best = 0;
    for (qm::Enemy* e : enemies->GetEnemyList_Enable()) {
        const platform::Vector3 d = e->transform()->position() - from;
        const float dist = glm::length(platform::Vector3(d.x, 0, d.z));
        if (!nearest || dist < best) {
            nearest = e;
            best = dist;
        }
    }
    if (!nearest || best <= 0) return;
    if (walkTarget_ != nearest->_iEnemyNo) {
        walkTarget_ = nearest->_iEnemyNo;
        qm::battle::Trace(world(), fmt::format("seam: the player steps toward enemy {}", nearest->_iEnemyNo));
    }
    platform::Vector3 d = nearest->transform()->position() - from;
    d.y = 0;
    me->SetPosition(from + glm::normalize(d) * std::min(best, _fWalkSpeed * dt));
}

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

void SeamAutoPlay::CastSkillWhenReady() {
    qm::PlayerManager* pm = qm::PlayerManager::_this.get();
    qm::SkillManager* skill = pm ? pm->GetSkillManager() : nullptr;
    qm::JoyStickMovement* stick = qm::JoyStickMovement::_this.get();
    const qm::StageManager* sm = qm::StageManager::_this.get();
    const qm::Player* player = pm ? pm->GetPlayer() : nullptr;
    if (!skill || !stick || !sm || !player) return;
    platform::InputQueue& input = world().Get<platform::InputQueue>();
    switch (skillPhase_) {
        case 0: {
            const bool offer = qm::PopupRelicAcquire::_this && qm::PopupRelicAcquire::_this->gameObject()->activeSelf();
            if (skill->_eSkillState != qm::SkillState::POSSIBLE || !sm->_bStageStart || player->IsDead() || offer ||
                world().time().timeScale <= 0)
                return;
            skillTouch_ = {540, 960};
            const qm::EnemyManager* enemies = qm::EnemyManager::_this.get();
            const qm::CameraMovement* rig = qm::CameraMovement::_this.get();
            const platform::Camera* cam = rig ? rig->GetMainCamera() : nullptr;
            if (const qm::Enemy* e = enemies ? enemies->GetEnemy_NearestToTarget(player->GetMyTransform(), 0) : nullptr;
                e && cam) {
                const platform::Vector3 s = cam->WorldToScreenPoint(e->transform()->position());
                if (s.z > 0) skillTouch_ = {std::clamp(s.x, 60.0f, 1020.0f), std::clamp(s.y, 400.0f, 1860.0f)};
            }
            if (!skillAnnounced_) qm::battle::Trace(world(), "seam: the skill is ready; double tap");
            skillAnnounced_ = true;
            input.PointerDown(skillTouch_);
            skillTries_ = 0;
            skillPhase_ = 1;
            break;
        }
        case 1:
            input.PointerUp(skillTouch_);
            skillPhase_ = 2;
            break;
        case 2:
            input.PointerDown(skillTouch_);
            skillPhase_ = 3;
            break;
        case 3:
            if (stick->IsDoubleClick()) {
                skillHold_ = 0;
                skillPhase_ = 4;
            } else {
                // The first touch after the stick was given back only unblocks it: tap again.
                input.PointerUp(skillTouch_);
                skillPhase_ = ++skillTries_ < 3 ? 2 : 0;
            }
            break;
        case 4:
            skillHold_ += world().time().unscaledDeltaTime;
            if ((skill->_eSkillState == qm::SkillState::WAITING && skillHold_ >= 0.3f) || skillHold_ >= 2) {
                qm::battle::Trace(world(), "seam: the finger lifts to cast the skill");
                skillAnnounced_ = false;
                input.PointerUp(skillTouch_);
                skillPhase_ = 0;
            }
            break;
        default: skillPhase_ = 0;
    }
}

void SeamAutoPlay::Update() {
    TapWaitingPopup();
    CastSkillWhenReady();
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
    float interval = _fKillInterval;
    if (WeaponCanFire()) {
        interval = _fKillIntervalArmed;
        if (sm->_bStageStart) WalkTowardTarget(dt);
        const int kills = qm::CollisionManager::_this ? qm::CollisionManager::_this->_iEnemyKills : 0;
        if (kills != lastWeaponKills_) {
            lastWeaponKills_ = kills;
            killTimer_ = 0;
        }
    }
    if (auto* enemies = qm::EnemyManager::_this.get(); enemies && sm->_bStageStart) {
        if ((killTimer_ += dt) >= interval) {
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
