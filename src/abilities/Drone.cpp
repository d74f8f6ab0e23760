/*
 * Drives a drone through a loop of short steps. Init places it by the player and sets IDLE;
 * EnableDrone starts IEStartFSM, which waits for the stage to start and then runs the routine
 * named after _eState, again and again. When a routine has finished its wait, flight or attack, it
 * calls DistanceCheck, which picks the next state through SetState. SetState prepares what that
 * routine will use, such as the delay or the flight path. The cooldown flag links the attack to
 * later choices: FinishAtk sets it and a delayed InvokeAction clears it.
 */
#include "abilities/Drone.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

// These strings must match the names registered in the constructor, since the runner starts a
// routine by name.
const char* StateName(Drone::DroneState s) {
    switch (s) {
        case Drone::DroneState::IDLE:
            return "IDLE";
        case Drone::DroneState::PATROL:
            return "PATROL";
        case Drone::DroneState::CHASE:
            return "CHASE";
        case Drone::DroneState::ATK:
            return "ATK";
    }
    return "IDLE";
}

platform::Vector3 Flat(platform::Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

// ATK is virtual, so the pointer registered here reaches a derived kind's override without
// registering it again.
Drone::Drone() {
    RegisterRoutine("IDLE", &Drone::IDLE);
    RegisterRoutine("PATROL", &Drone::PATROL);
    RegisterRoutine("CHASE", &Drone::CHASE);
    RegisterRoutine("ATK", &Drone::ATK);
    RegisterMethod("InvokeAction", &Drone::InvokeAction);
}

platform::Transform* Drone::Model() const {
    platform::Transform* m = TransformOf(_model);
    return m ? m : transform();
}

// Without a player the world origin stands in, so range checks and patrol points still have a
// centre.
platform::Vector3 Drone::PlayerPos() const {
    const Player* p = _player.get();
    return p ? p->GetMyTransform()->position() : platform::Vector3(0, 0, 0);
}

void Drone::Init() {
    if (!_waitFire) _waitFire = platform::WaitForSeconds{_fFireLoopTime};
    if (!_player)
        if (const PlayerManager* players = PlayerManager::_this.get()) _player = players->GetPlayer();
    Model()->SetPosition(PlayerPos() + platform::Vector3(1, 4, 1));
    SetState(DroneState::IDLE);
}

// Old routines are stopped first, or a second call would leave two loops moving the same drone.
void Drone::EnableDrone() {
    StopAllCoroutines();
    StartCoroutine(IEStartFSM());
}

void Drone::DisableDrone() {
    gameObject()->SetActive(false);
}

int32_t Drone::GetDmg() const {
    // The cast drops the fraction: At 15 with a boost of 0.5 gives 22.5, so 22.
    return static_cast<int32_t>((1.0f + _fAtkBoost) * static_cast<float>(_droneData.At));
}

// [SECTION] state machine

void Drone::SetFlight(const platform::Vector3& point) {
    // Direction and distance are fixed here once; the flight does not follow a player or target
    // that moves afterwards.
    _vec3MovePos = point;
    const platform::Vector3 from = Model()->position();
    _vec3Dir = platform::math::Normalized(point - from);
    _fDistanceToMovePos = platform::math::Distance(from, point);
}

void Drone::SetState(DroneState state) {
    switch (state) {
        case DroneState::IDLE:
            _fDelayTime = 2;
            break;
        case DroneState::PATROL: {
            const float rx = platform::Random::Range(-1.0f, 1.0f);
            const float rz = platform::Random::Range(-1.0f, 1.0f);
            const float d = platform::Random::Range(0.0f, _droneData.Orbit_Distance);
            // The offset is a random point of a square, scaled by d: rx 0.5, rz -1 and d 2 give
            // (1, 0, -2). Separate statements above keep the order of the random draws fixed.
            platform::Vector3 point = PlayerPos() + platform::Vector3(rx, 0, rz) * d;
            point.y = kHeight;
            SetFlight(point);
            break;
        }
        case DroneState::CHASE: {
            const platform::Vector3 from = Model()->position();
            const platform::Transform* target = TransformOf(_transTarget);
            const platform::Vector3 to = target ? target->position() : from;
            const platform::Vector3 u = platform::math::Normalized(Flat(to) - Flat(from));
            const float r = platform::Random::Range(0.0f, 1.0f);
            // The length varies evenly around Chase_Distance by half the variation each way:
            // distance 6, variation 2 and r 0.25 give 6 + 0.5 - 1 = 5.5, within 5 to 7.
            const float length = _droneData.Chase_Distance + r * _droneData.Chase_Distance_Vari -
                                 0.5f * _droneData.Chase_Distance_Vari;
            platform::Vector3 point = from + u * length;
            point.y = kHeight;
            SetFlight(point);
            break;
        }
        case DroneState::ATK:
            SetAtk();
            break;
    }
    _eState = state;
    if (platform::Animator* anim = _anim.get()) anim->SetInteger("iState", static_cast<int>(state));
}

void Drone::DistanceCheck() {
    // The order matters: a drone too far from the player turns back even with an enemy in reach,
    // and one still cooling down patrols instead of chasing an enemy already in attack range.
    if (IsMoveLimit())
        SetState(DroneState::PATROL);
    else if (IsAttackRange())
        SetState(_bCoolTime ? DroneState::PATROL : DroneState::ATK);
    else if (IsChaseRange())
        SetState(DroneState::CHASE);
    else
        SetState(DroneState::PATROL);
}

bool Drone::IsMoveLimit() const {
    return platform::math::Distance(PlayerPos(), Flat(Model()->position())) > _droneData.Return_Range;
}

bool Drone::IsAttackRange() {
    const EnemyManager* enemies = EnemyManager::_this.get();
    const Enemy* e =
        enemies ? enemies->GetEnemy_NearestToTarget(Flat(Model()->position()), _droneData.Attack_Range)
                : nullptr;
    if (!e) return false;
    // The check also stores the target that the attack or chase will use; when nothing is found,
    // the previous target stays.
    _transTarget = RefOf(e->GetTargetingTrans());
    return true;
}

bool Drone::IsChaseRange() {
    // A negative Chase_Range turns chasing off for this drone.
    if (_droneData.Chase_Range < 0) return false;
    const EnemyManager* enemies = EnemyManager::_this.get();
    const Enemy* e =
        enemies ? enemies->GetEnemy_NearestToTarget(Flat(Model()->position()), _droneData.Chase_Range)
                : nullptr;
    if (!e) return false;
    _transTarget = RefOf(e->GetTargetingTrans());
    return true;
}

// [SECTION] attack and cooldown

void Drone::Fire() {
    if (_bCoolTime) return;
    Fire2();
    const std::string& sound = _droneData.Attack_Sound;
    if (!sound.empty() && sound != "fx_no_sound")
        if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(sound, Model()->position());
    battle::Trace(world(), fmt::format("drone: {} attacks (damage {})", gameObject()->name(), GetDmg()));
}

void Drone::FinishAtk() {
    _bCoolTime = true;
    // The flag is cleared by name after the shortened wait: a cooldown of 4 with a reload of 0.25
    // lasts 3 seconds.
    Invoke("InvokeAction", _droneData.Attack_Cooltime * (1 - _fQuickReload));
}

// [SECTION] state routines

platform::Routine Drone::IDLE() {
    // Yielding first makes each step last a frame and read that frame's deltaTime. If time
    // remains, the state is unchanged and the runner starts IDLE again.
    co_yield nullptr;
    _fDelayTime -= platform::Time::deltaTime();
    if (_fDelayTime <= 0) DistanceCheck();
}

platform::Routine Drone::Flight() {
    co_yield nullptr;
    const float dt = platform::Time::deltaTime();
    platform::Transform* m = Model();
    platform::Vector3 p = m->position() + _vec3Dir * dt * _droneData.Move_Speed;
    p.y = kHeight;
    m->SetPosition(p);
    // Arrival is counted down, not measured, so a long frame that overshoots the point still ends
    // the flight.
    _fDistanceToMovePos -= dt * _droneData.Move_Speed;
    if (_fDistanceToMovePos <= 0) DistanceCheck();
}

platform::Routine Drone::PATROL() {
    return Flight();
}

platform::Routine Drone::CHASE() {
    return Flight();
}

platform::Routine Drone::ATK() {
    Fire();
    // Init must have run, since it fills _waitFire. FinishAtk comes before DistanceCheck so that
    // the cooldown already holds and the next choice is not another attack.
    co_yield *_waitFire;
    FinishAtk();
    DistanceCheck();
}

platform::Routine Drone::IEStartFSM() {
    const StageManager* stages = StageManager::_this.get();
    // The manager is looked up again after each wait, since it may appear or go away between
    // frames.
    while (!stages || !stages->_bStageStart) {
        co_yield nullptr;
        stages = StageManager::_this.get();
    }
    for (;;) {
        platform::Coroutine step = StartCoroutine(StateName(_eState));
        // If no routine started, one frame is yielded; otherwise this endless loop would never
        // give control back.
        if (!step)
            co_yield nullptr;
        else
            co_yield step;
    }
}

}  // namespace qm
