/*
 * Drives the robot to an enemy on the navigation mesh, attacks from close by and explodes when its
 * time runs out. IEFindEnemy is the main loop: it keeps the target valid, updates the path and
 * speed, and starts IEAttack once in reach. The two routines share _bAttack, which allows one
 * attack at a time, and the model's visibility, whose loss ends the attack. DisableAction starts
 * the explosion, and DisableAction2 turns the object off afterwards.
 */
#include "abilities/Relic_Self_Destruction_Robot.hpp"

#include <algorithm>

#include "abilities/RelicFieldSupport.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

using namespace relic_field;
namespace m = platform::math;

namespace {
// A target that moved less than this keeps the agent's path.
constexpr float kRepathDistance = 0.25f;
}  // namespace

Relic_Self_Destruction_Robot::Relic_Self_Destruction_Robot() {
    RegisterMethod("DisableAction2", &Relic_Self_Destruction_Robot::DisableAction2);
}

void Relic_Self_Destruction_Robot::OnDisable() {
    // Drops a pending DisableAction2, which could otherwise switch off a robot launched again in
    // the meantime. FireRelic turns the agent back on.
    CancelInvoke();
    if (_nav) _nav->SetEnabled(false);
}

Enemy* Relic_Self_Destruction_Robot::FindEnemy() {
    EnemyManager* em = EnemyManager::_this.get();
    return em ? em->GetEnemy_NearestToTarget(transform(), 0) : nullptr;
}

void Relic_Self_Destruction_Robot::FireRelic(Enemy* enemy) {
    _enemy = enemy;
    _fOriSpeed = R(*this, 3);
    _fDurationTime = R(*this, 5);
    _bAttack = false;
    // Forgets the last destination, so the first step sends a new path even to the same enemy.
    destinationOf_ = nullptr;
    Show(_goModel, true);
    Show(_goSpawnEffect, true);
    Show(_goEffect, false);
    Show(_goFireEffect, false);
    if (platform::NavMeshAgent* nav = _nav.get()) {
        // The agent has to be enabled before it can be warped or given a path.
        nav->SetEnabled(true);
        nav->Warp(transform()->position());  // wherever the caller placed it
        nav->SetIsStopped(false);
        nav->SetSpeed(0);
        float radius = 0;
        if (enemy && enemy->_scrEnemyTargetColision) radius = enemy->_scrEnemyTargetColision->GetTargetColliderRadius();
        // The stop distance grows with the enemy's size: a radius of 0.5 makes the robot halt 2.5
        // units from its centre.
        nav->SetStoppingDistance(radius + 2);
    }
    StartRoutine(*this, IEFindEnemy());
    battle::Trace(world(), "relic: robot dropped");
}

platform::Routine Relic_Self_Destruction_Robot::IEFindEnemy() {
    platform::Ref<Relic_Self_Destruction_Robot> self(this);
    while (self) {
        if (_fDurationTime <= 0) {
            DisableAction();
            co_return;
        }
        if (Shown(_goModel)) {
            const float dt = world().time().deltaTime;
            // Time runs down only while the model shows, whether or not there is a target.
            _fDurationTime -= dt;
            Enemy* target = _enemy.get();
            if (!target || target->IsDead() || target->IsHide()) {
                _enemy = FindEnemy();
                target = _enemy.get();
            }
            platform::NavMeshAgent* nav = _nav.get();
            if (target && nav) {
                nav->SetIsStopped(false);
                const platform::Vector3 goal = target->transform()->position();
                // The distance is measured from the last goal sent, so slow movement adds up: at
                // 0.1 per frame the third frame, at 0.3, triggers a new path.
                if (destinationOf_.get() != target || m::Distance(goal, lastDestination_) > kRepathDistance) {
                    nav->SetDestination(goal);
                    lastDestination_ = goal;
                    destinationOf_ = target;
                }
                // While a path is still being computed, the remaining distance can't be relied on
                // to tell whether the robot has arrived.
                if (nav->enabled() && !nav->pathPending()) {
                    if (nav->stoppingDistance() >= nav->remainingDistance()) {
                        nav->SetSpeed(0);
                        if (!_bAttack) {
                            _bAttack = true;
                            StartRoutine(*this, IEAttack(target));
                        }
                    } else {
                        // The same value is acceleration and top speed, so full speed takes one
                        // second from rest. With 6 and a frame of 0.02 s, each frame adds 0.12.
                        nav->SetSpeed(std::clamp(nav->speed() + dt * _fOriSpeed, 0.0f, _fOriSpeed));
                    }
                }
            } else if (nav) {
                nav->SetSpeed(0);
                nav->SetIsStopped(true);
            }
        }
        co_yield nullptr;
    }
}

platform::Routine Relic_Self_Destruction_Robot::IEAttack(Enemy* enemy) {
    platform::Ref<Relic_Self_Destruction_Robot> self(this);
    platform::Ref<Enemy> target(enemy);
    float timer = 0;
    const float tick = R(*this, 4);
    while (self) {
        if (!Shown(_goModel) || !target || target->IsDead()) {
            // Clearing the flag lets IEFindEnemy start an attack on the next target.
            _bAttack = false;
            co_return;
        }
        // The timer starts at 0, so the first hit lands on the first step and later ones follow a
        // tick apart.
        timer -= world().time().deltaTime;
        if (timer <= 0) {
            timer = tick;
            Show(_goFireEffect, true);
            const platform::Vector3 at = target->transform()->position();
            // Looks at the target at the robot's own height, so it turns without tilting.
            transform()->LookAt({at.x, transform()->position().y, at.z});
            RelicHit(this, target->GetTartgetCollider());
        }
        co_yield nullptr;
    }
}

void Relic_Self_Destruction_Robot::DisableAction() {
    if (_nav) _nav->SetSpeed(0);
    // Hiding the model also makes a running IEAttack end at its next step, so no hits follow the
    // explosion.
    Show(_goModel, false);
    Show(_goEffect, true);
    Invoke("DisableAction2", 2.0f);
    battle::Trace(world(), "relic: robot explodes");
}

void Relic_Self_Destruction_Robot::DisableAction2() { gameObject()->SetActive(false); }

}  // namespace qm
