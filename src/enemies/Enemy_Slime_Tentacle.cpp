/*
 * Runs ATK03 as a timed chase. AttackFire_Content starts the agent, loads the chase time into
 * _fDelayTime and swaps the hitboxes; ATK03 counts that time down while renewing the destination,
 * and EndAttack swaps the hitboxes back. Init2 and the DEAD state restore the main hitbox too, for
 * chases that end any other way. ColCheck stands apart and tests one rectangle per call.
 */
#include "enemies/Enemy_Slime_Tentacle.hpp"

#include "battle/CollisionManager.hpp"
#include "enemies/EnemyBody.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;

namespace {
bool IsAtk03(const EnemyPatternData* p) { return p && p->_ePattern == EnemyPattern::ATK03; }
}  // namespace

Enemy_Slime_Tentacle::Enemy_Slime_Tentacle() { RegisterMethod("ColCheck", &Enemy_Slime_Tentacle::ColCheck); }

void Enemy_Slime_Tentacle::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    // A pooled life starts with the main hitbox, whatever the last life died doing.
    SwapBodies(false);
    if (EnemyBody* body = _body.get()) body->SetEnemyData(this, GetAtDmg(), nullptr);
}

void Enemy_Slime_Tentacle::SetState(EnemyState state) {
    // A death during the chase ends it: the corpse must not hurt through the chase hitbox.
    if (state == EnemyState::DEAD) SwapBodies(false);
    Enemy_Slime_Pattern_Gather::SetState(state);
}

void Enemy_Slime_Tentacle::ColCheck(float fAngle) {
    if (IsDead() || !_currentPattern) return;
    CollisionManager* rules = CollisionManager::_this.get();
    if (!rules) return;
    const auto& v = _currentPattern->_listValue;
    const float width = v.size() > 1 ? v[1] : 0;
    const float length = v.size() > 2 ? v[2] : 0;
    const platform::Vector3 dir = pm::AngleAxis(fAngle, pm::kUp) * transform()->forward();
    // The rule takes half sizes: a width of 2 and a length of 6 go in as 1 and 3.
    rules->CollisionEnemyToPlayer_Rect(_scrEnemyBody.get(), transform()->position(), dir, width * 0.5f, length * 0.5f);
}

void Enemy_Slime_Tentacle::SwapBodies(bool chase) {
    // Without a chase hitbox the main one stays as it is.
    EnemyBody* body = _body.get();
    if (!body) return;
    body->gameObject()->SetActive(chase);
    if (EnemyBody* main = _scrEnemyBody.get()) main->gameObject()->SetActive(!chase);
}

void Enemy_Slime_Tentacle::AttackFire_Content() {
    if (IsDead()) return;
    Enemy_Slime_Pattern_Gather::AttackFire_Content();
    if (!IsAtk03(_currentPattern)) return;
    if (auto* navi = _navi.get()) {
        navi->SetIsStopped(false);
        navi->SetSpeed(_clEnemyData ? _clEnemyData->Attack_Speed_3 : 0);
    }
    // Value 1 is the chase time here, while ColCheck reads the same slot as a width; the meaning
    // depends on the entry.
    _fDelayTime = _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
    SwapBodies(true);
}

platform::Routine Enemy_Slime_Tentacle::ATK03() {
    if (_currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK03) {
        // The time runs at the enemy's speed: 3 s at a coefficient of 0.5 lasts 6 s.
        _fDelayTime -= platform::Time::deltaTime() * _fSpeedCoe;
        if (_fDelayTime > 0) {
            // Without a target the destination is left alone, but the time still runs out.
            if (auto* navi = _navi.get(); navi && TargetTrans()) navi->SetDestination(TargetTrans()->position());
        } else {
            EndAttack();
        }
    }
    co_yield nullptr;
}

void Enemy_Slime_Tentacle::EndAttack() {
    if (IsDead()) return;
    // Read before the base call, which may move on to another pattern; asked afterwards, the test
    // could miss the chase and leave its hitbox on.
    const bool chase = IsAtk03(_currentPattern);
    Enemy_Slime_Pattern_Gather::EndAttack();
    if (chase) SwapBodies(false);
}

}  // namespace qm
