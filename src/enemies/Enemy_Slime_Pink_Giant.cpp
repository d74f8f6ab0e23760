/*
 * Moves the slime along its own forward each time the ATK02 routine runs, while the current
 * pattern is in its ATK02 state. The entry ends through IteratorCheck, called either by a failed
 * probe or by EndAttack. For an ATK02 pattern EndAttack skips the base version, which serves the
 * other patterns.
 */
#include "enemies/Enemy_Slime_Pink_Giant.hpp"

#include "battle/GameManager.hpp"
#include "enemies/EnemyKindSupport.hpp"

namespace qm {

namespace {
constexpr float kProbeDepth = 7;

bool ProbeOnMesh(const platform::Transform* probe) {
    // Without a probe the edge cannot cut the charge short, so EndAttack has to finish it.
    if (!probe) return true;
    const platform::Vector3 p = probe->position();
    if (GameManager* game = GameManager::_this.get())
        return game->IsEnablePosition(p, p - platform::Vector3(0, kProbeDepth, 0));
    return !kinds::ProbeOffMesh(probe, kProbeDepth);
}
}  // namespace

platform::Routine Enemy_Slime_Pink_Giant::ATK02() {
    if (!IsDead() && _currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK02) {
        platform::Transform* t = transform();
        t->SetPosition(t->position() +
                       t->forward() * (_clCurrentAttackData._fAttackSpeed * kinds::Dt() * _fSpeedCoe));
        if (!ProbeOnMesh(_transNavCheck)) IteratorCheck();
    }
    co_yield nullptr;
}

void Enemy_Slime_Pink_Giant::EndAttack() {
    if (IsDead()) return;
    if (_currentPattern && _currentPattern->_ePattern == EnemyPattern::ATK02) {
        IteratorCheck();
        return;
    }
    Enemy_Slime_Pattern_Gather::EndAttack();
}

}  // namespace qm
