/*
 * Plays a battle unattended by tapping interface buttons, moving the player's transform and
 * calling contact handlers directly. Each frame Update first answers a waiting popup and advances
 * the skill gesture, which need no stage manager, then deals with the relic offer, the tutorial,
 * the fallback kills, the NPC and the gate in that order. Popup, relic and skill delays run on
 * unscaled time because the battle may be paused beneath them, while walking, kills and the gate
 * use scaled time and stand still with it.
 */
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
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/GameState.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/InputQueue.hpp"

namespace content::battle {

namespace {
bool g_seamAutoPlay = true;
// Registers a reset that turns the switch back on, so SetSeamAutoPlay(false) lasts only until the
// next reset and must be repeated after it. The constant exists to run the registration during
// static initialization.
const bool kResetWithWorld = qm::GameState::AddReset(+[] { g_seamAutoPlay = true; });
}  // namespace

void SetSeamAutoPlay(bool on) { g_seamAutoPlay = on; }
bool SeamAutoPlayOn() { return g_seamAutoPlay; }

// Picks at most one button by priority and taps it after a second of waiting. The tutorial and the
// warnings come before the popups they can cover, and the NPC popups come last.
void SeamAutoPlay::TapWaitingPopup() {
    // A missing object counts as hidden, and so does an active popup under an inactive canvas.
    auto shown = [&](const char* path) {
        auto* go = world().Find(path);
        return go && go->activeInHierarchy();
    };
    const char* button = nullptr;
    const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
    const platform::GraphicRaycaster* catcher = tutorial ? tutorial->_tutorialCanvaRaycaster.get() : nullptr;
    // The playing flag alone is not enough: the skip button is chosen only while the tutorial's
    // raycaster is enabled on an active object. Otherwise the popups further down get their turn.
    // RelicUnlock must likewise be tested before PopupFinish, its parent, which is shown whenever
    // the child is.
    if (tutorial && tutorial->_bPlay && catcher && catcher->enabled() && catcher->gameObject()->activeInHierarchy())
        button = "TutorialCanvas/PopupTutorial/BtnSkip";
    else if (shown("WarningCanvas/PopupNormal/BtnYesNo"))
        button = "WarningCanvas/PopupNormal/BtnYesNo/BtnYes";
    else if (shown("WarningCanvas/PopupNormal/BtnOkGroup"))
        button = "WarningCanvas/PopupNormal/BtnOkGroup/BtnOk";
    else if (shown("PopupCanvas/PopupFinish/RelicUnlock"))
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
    // Reached only when nothing above matched, so the store and ad flags are neither read nor
    // cleared while another popup is up.
    if (!button) button = NpcPopupButton();
    if (!button) {
        tapTimer_ = 0;
        return;
    }
    // Unscaled time keeps counting while the game is paused. If the same button is still wanted
    // after a tap, it is tapped again a second later.
    if ((tapTimer_ += world().time().unscaledDeltaTime) < 1.0f) return;
    tapTimer_ = 0;
    qm::battle::Trace(world(), std::string("seam: tap ") + button);
    // The copy makes the comparisons below compare text; comparing the raw pointers would depend
    // on how literals are stored.
    const std::string tapped = button;
    if (tapped == "NpcCanvas/PopupNpc_Store/Offer0") storeTapped_ = true;
    if (tapped == "NpcCanvas/PopupNpc_Ad/BtnAd") adTapped_ = true;
    world().Get<platform::InputQueue>().Tap(button);
}

// Chooses the next answer for the NPC popup on screen, or null when none is shown. The store and
// the ad popup take two taps, first the offer and then the exit, remembered in storeTapped_ and
// adTapped_.
const char* SeamAutoPlay::NpcPopupButton() {
    auto shown = [&](const char* path) {
        auto* go = world().Find(path);
        return go && go->activeInHierarchy();
    };
    // A hidden popup forgets its tap, so the next encounter starts with the offer again instead of
    // leaving at once.
    if (!shown("NpcCanvas/PopupNpc_Store")) storeTapped_ = false;
    if (!shown("NpcCanvas/PopupNpc_Ad")) adTapped_ = false;
    if (shown("NpcCanvas/PopupNpc_Store"))
        return storeTapped_ ? "NpcCanvas/PopupNpc_Store/BtnExit" : "NpcCanvas/PopupNpc_Store/Offer0";
    if (shown("NpcCanvas/PopupNpc_Devil")) return "NpcCanvas/PopupNpc_Devil/Card0";
    if (shown("NpcCanvas/PopupNpc_Doctor")) return "NpcCanvas/PopupNpc_Doctor/Card0";
    // The three states are tested from the most specific to the least: a confirmation first, then
    // a relic icon still on display, then the exit. Testing the popup itself first would hide the
    // other two.
    if (shown("NpcCanvas/PopupNpc_Tomb_Raider/Confirm")) return "NpcCanvas/PopupNpc_Tomb_Raider/Confirm/BtnYes";
    if (shown("NpcCanvas/PopupNpc_Tomb_Raider/Content/NpcTombRelicIcon"))
        return "NpcCanvas/PopupNpc_Tomb_Raider/Content/NpcTombRelicIcon";
    if (shown("NpcCanvas/PopupNpc_Tomb_Raider")) return "NpcCanvas/PopupNpc_Tomb_Raider/BtnExit";
    if (shown("NpcCanvas/PopupNpc_Ad"))
        return adTapped_ ? "NpcCanvas/PopupNpc_Ad/BtnExit" : "NpcCanvas/PopupNpc_Ad/BtnAd";
    return nullptr;
}

// Handles the two tutorial steps that need more than a tap: walking to the flag and firing the
// skill. In any other step it only clears a pending skill shot.
void SeamAutoPlay::PlayTutorial(float dt) {
    using qm::TUTORIAL_TYPE;
    qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
    qm::PlayerManager* pm = qm::PlayerManager::_this.get();
    qm::Player* player = pm ? pm->GetPlayer() : nullptr;
    // A player can only come from a manager, so pm is known to be non-null from here on.
    if (!tutorial || !player) return;
    // The flag: walk to it once its step's texts are read.
    platform::GameObject* flag = tutorial->_goFlag.get();
    if (tutorial->_eTutorialType == TUTORIAL_TYPE::InGame_Move && !tutorial->_bPlay && flag && flag->activeSelf()) {
        platform::Transform* me = player->GetMyTransform();
        platform::Vector3 d = flag->transform()->position() - me->position();
        // Dropping the height keeps the walk level and lets a raised flag still count as reached.
        d.y = 0;
        const float dist = glm::length(d);
        // The 0.3 margin also keeps normalize away from a zero vector. The min stops an overshoot:
        // at speed 4 and a dt of 0.02 a step is 0.08 units, or the remaining distance if that is
        // shorter.
        if (dist > 0.3f) {
            me->SetPosition(me->position() + glm::normalize(d) * std::min(dist, _fWalkSpeed * dt));
            return;
        }
        // Reached: the flag's contact, unless the physics step already had it.
        platform::Collider* body = player->GetComponentInChildren<platform::Collider>();
        if (auto* relay = flag->GetComponent<qm::Bullet_CollisionAction>(); relay && body) {
            qm::battle::Trace(world(), "seam: the player reaches the flag");
            relay->OnTriggerEnter(body);
        }
        return;
    }
    // The skill step (until the character skill lands): fire when the gauge is full; the shot
    // kills the nearest enemy half a second later, as the skill's hit would.
    qm::SkillManager* skill = pm->_scrPlayerSkill.get();
    // A negative skillKillTimer_ means no shot is under way; zero or more is the time since it was
    // fired. Leaving the step drops a pending shot.
    if (tutorial->_eTutorialType != TUTORIAL_TYPE::InGame_Skill_Fire || !skill) {
        skillKillTimer_ = -1;
        return;
    }
    if (skillKillTimer_ < 0 && skill->_fGageRatio >= 1) {
        qm::battle::Trace(world(), "seam: the skill fired");
        // Gauge and ratio are emptied together, since the ratio is what the test above reads.
        skill->_fGage = 0;
        skill->_fGageRatio = 0;
        skillKillTimer_ = 0;
        return;
    }
    // The first test short-circuits, so an idle timer of -1 is not advanced and cannot creep up to
    // a shot.
    if (skillKillTimer_ < 0 || (skillKillTimer_ += dt) < 0.5f) return;
    skillKillTimer_ = -1;
    const qm::EnemyManager* enemies = qm::EnemyManager::_this.get();
    if (!enemies) return;
    // One shot takes the first living enemy in list order and then returns, whatever the result.
    for (qm::Enemy* e : enemies->GetEnemyList_Enable()) {
        if (e->IsDead()) continue;
        qm::battle::Trace(world(), fmt::format("seam: the skill kills enemy {}", e->_iEnemyNo));
        // A negative amount equal to the remaining health takes all of it. The step is finished
        // only if the enemy really died; otherwise the gauge has to fill again for another shot.
        e->UseHp(-e->_iHp);
        if (e->IsDead()) tutorial->FinishBattleTutorial(TUTORIAL_TYPE::InGame_Skill_Fire);
        return;
    }
}

namespace {

// The player's weapon has started its fire loop and its projectile kind has a template.
bool WeaponCanFire() {
    // Any missing manager counts as no weapon, which leaves Update on the short kill interval.
    const qm::PlayerManager* pm = qm::PlayerManager::_this.get();
    const qm::Player_Fire* fire = pm ? pm->GetPlayerFire() : nullptr;
    const qm::BulletDataManager* data = qm::BulletDataManager::_this.get();
    return fire && fire->_bFire && data && data->GetPlyaerBullet2(fire->_eBullet);
}

}  // namespace

// Moves the player in a straight line toward the nearest enabled enemy, without consulting the
// navigation mesh. It stops as soon as the weapon has a target of its own in _transNearestEnemy.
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
    // Covers both an empty enemy list and a player standing exactly on the enemy, where normalize
    // would divide by zero.
    if (!nearest || best <= 0) return;
    // walkTarget_ serves the trace alone: one line per change of target instead of one per frame.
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
    // Walked into once: its popup is up until it is left.
    const qm::PopupManager* popups = qm::PopupManager::_this.get();
    // The delay restarts whenever there is no NPC, no player collider or an NPC popup already
    // open, so leaving a popup does not trigger the next contact at once.
    if (!npcs || !npcs->_bNpcEnable || !body || (popups && popups->IsUsePopupCanvasNpc())) {
        npcTimer_ = 0;
        return;
    }
    // The NPC waiting for the room's clear is the one placed at the gate.
    const platform::Vector3 gate = sm->GetStage() ? sm->GetStage()->GetGatePos() : platform::Vector3(0, 0, 0);
    for (auto* slot : {&npcs->_scrNpc_Store, &npcs->_scrNpc_Devil, &npcs->_scrNpc_TombRaider, &npcs->_scrNpc_Doctor}) {
        qm::CharacterNpc* npc = slot->get();
        // The expected spot is two units short of the gate along z: with the gate at (0, 0, 14)
        // only an NPC within 0.01 of (0, 0, 12) matches.
        if (!npc || platform::math::Distance(npc->transform()->position(), gate - platform::Vector3(0, 0, 2)) > 0.01f)
            continue;
        if ((npcTimer_ += dt) < _fGateDelay) return;
        npcTimer_ = 0;
        qm::battle::Trace(world(), "seam: the player walks into the NPC");
        // The contact is made by handing over the player's collider; the player's transform is not
        // moved.
        npc->TriggerAction(body);
        return;
    }
}

// Runs the double tap as a state machine that advances at most one phase per frame: press,
// release, press, check, hold. Spreading the events over frames keeps each press and release
// separate for the input code.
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
            // These conditions are checked only before the first press. Once started, the gesture
            // runs on, so the finger is not left down by a later change of state.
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
                // A point with z at or below zero lies behind the camera and has no usable screen
                // position, so the default touch stays. The clamp keeps the touch inside a fixed
                // area: (1100, 200) becomes (1020, 400).
                if (s.z > 0) skillTouch_ = {std::clamp(s.x, 60.0f, 1020.0f), std::clamp(s.y, 400.0f, 1860.0f)};
            }
            // Set until the cast, so that failed attempts do not repeat the trace.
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
                // The first and second failures go back to phase 2 for another press; the third
                // returns to phase 0, which checks readiness afresh and aims again.
                skillPhase_ = ++skillTries_ < 3 ? 2 : 0;
            }
            break;
        case 4:
            skillHold_ += world().time().unscaledDeltaTime;
            // The finger lifts once the skill is WAITING and 0.3 seconds have passed. The two
            // second limit releases it even if that state never comes.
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
    // A relic offer waits for a tap (the battle is paused meanwhile): take the first card half a
    // second after it takes touches, once no tutorial text covers it.
    const qm::TutorialManager* lesson = qm::TutorialManager::_this.get();
    if (auto* offer = qm::PopupRelicAcquire::_this.get();
        offer && offer->gameObject()->activeSelf() && offer->IsPossibleTouch() && !offer->_listRelic.empty() &&
        offer->_listRelic[0] && !(lesson && lesson->_bPlay)) {
        // The card is clicked directly, not through the input queue. Clearing the timer first
        // means an offer that stays open is tried again half a second later.
        if ((offerTimer_ += world().time().unscaledDeltaTime) >= 0.5f) {
            offerTimer_ = 0;
            qm::battle::Trace(world(), "seam: the first relic card tapped");
            offer->_listRelic[0]->PointClick();
        }
    } else {
        offerTimer_ = 0;
    }
    const float dt = world().time().deltaTime;
    PlayTutorial(dt);
    // Only the skill may kill during the skill step.
    const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
    // Holding the timer at zero keeps fallback kills from building up before the stage starts.
    if (!sm->_bStageStart || (tutorial && tutorial->_eTutorialType == qm::TUTORIAL_TYPE::InGame_Skill_Fire))
        killTimer_ = 0;
    float interval = _fKillInterval;
    if (WeaponCanFire()) {
        interval = _fKillIntervalArmed;
        if (sm->_bStageStart) WalkTowardTarget(dt);
        const int kills = qm::CollisionManager::_this ? qm::CollisionManager::_this->_iEnemyKills : 0;
        // Any change counts, including a counter that went back to zero. A weapon kill after 3.9
        // seconds therefore buys the weapon another full 4 seconds.
        if (kills != lastWeaponKills_) {
            lastWeaponKills_ = kills;
            killTimer_ = 0;
        }
    }
    if (auto* enemies = qm::EnemyManager::_this.get(); enemies && sm->_bStageStart) {
        // The timer is cleared only by a kill, so with no enemy alive it stays past the interval
        // and the next one to appear is killed without a further wait.
        if ((killTimer_ += dt) >= interval) {
            for (auto& e : enemies->_listInUseEnemy)
                if (e && !e->IsDead() && e->gameObject()->activeInHierarchy()) {
                    killTimer_ = 0;
                    qm::battle::Trace(world(), fmt::format("seam: enemy {}{} killed", e->_iEnemyNo,
                                                           e->_iLocator == 1 ? " (boss)" : ""));
                    e->UseHp(-e->_iHp);
                    // Leaving at once limits this to one kill and avoids stepping on through a
                    // list that the death may have changed.
                    break;
                }
        }
    }
    qm::Gate* gate = sm->GetGate();
    // Read before TouchShownNpc, so an NPC dealt with in this frame still holds the gate shut for
    // it. The NPC thus comes before the walk out of the room.
    const bool npc = qm::CharacterManager::_this && qm::CharacterManager::_this->_bNpcEnable;
    TouchShownNpc(sm, dt);
    // The tutorial battle's gate waits for its portal step to be read.
    const bool portalStep = lesson && (lesson->_eTutorialType == qm::TUTORIAL_TYPE::END || lesson->_bPlay);
    // Any interruption, such as tutorial text opening, restarts the gate delay from zero.
    if (sm->_bStageStart && gate && gate->IsGateOn() && !npc && !portalStep) {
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
