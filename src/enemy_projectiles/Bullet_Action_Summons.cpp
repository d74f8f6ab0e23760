/*
 * Creates enemies through EnemyManager on behalf of the projectile's owner and counts those really
 * made for the trace. The action's own end is scheduled first, so it still disappears when nothing
 * can be summoned.
 */
#include "enemy_projectiles/Bullet_Action_Summons.hpp"

#include <fmt/format.h>

#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

void Bullet_Action_Summons::PlayAction(const Vector3& point) {
    Bullet_Action::PlayAction(point);
    Invoke("DisableObj", _fBombEffectLifeTime);
    Bullet_Enemy_Parent* b = _enemyBullet.get();
    Enemy* owner = b ? b->GetEnemyData() : nullptr;
    EnemyManager* enemies = EnemyManager::_this.get();
    if (!enemies || _iSummonsCount <= 0) return;
    const auto allowed = [&] {
        // Read again before each summon, so enemies just added to the owner's list count. Without
        // an owner, a nonzero limit allows none.
        return _iLimitCount == 0 || (owner && static_cast<int>(owner->GetSummons().size()) < _iLimitCount);
    };
    int made = 0;
    const auto summon = [&](const Vector3& at) {
        if (enemies->CreateEnemy_Summons(_iSummonsNo, at, owner)) ++made;
    };
    if (_iSummonsCount == 1) {
        if (allowed()) summon(point);
    } else {
        Vector3 p = point;
        // Three summons get slices of 120 degrees: 0 to 120, 120 to 240 and 240 to 360.
        const int slice = 360 / _iSummonsCount;
        for (int i = 0; i < _iSummonsCount; ++i) {
            if (!allowed()) continue;
            const int d = platform::Random::Range(i * slice, (i + 1) * slice);
            // The step adds to the previous point, not to the centre.
            p += kStep * FunctionManager::AngleToDirection(platform::math::kForward, Vector3(0, static_cast<float>(d), 0));
            summon(p);
        }
    }
    TraceLine(fmt::format("projectile: summons {} x enemy {}", made, _iSummonsNo));
}

}  // namespace qm
