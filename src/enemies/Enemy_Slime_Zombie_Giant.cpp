/*
 * Summons its helpers on each Init2, then starts a routine that waits for the stage to start and
 * afterwards plays random sounds of the current pattern at random intervals until the enemy is
 * dead.
 */
#include "enemies/Enemy_Slime_Zombie_Giant.hpp"

#include "battle/StageManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Random.hpp"

namespace qm {

void Enemy_Slime_Zombie_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    if (EnemyManager* manager = EnemyManager::_this.get())
        for (int i = 0; i < _iSummonsCount; ++i) {
            const platform::Vector3 offset = FunctionManager::RandomRange(2, 5, 1);
            manager->CreateEnemy_Summons(_iSummonsNo, transform()->position() + offset, this);
        }
    StartCoroutine(IERandomSound());
}

platform::Routine Enemy_Slime_Zombie_Giant::IERandomSound() {
    while (true) {
        StageManager* stages = StageManager::_this.get();
        if (!stages || stages->_bStageStart) break;
        co_yield nullptr;
    }
    while (!IsDead()) {
        co_yield platform::WaitForSeconds{platform::Random::Range(3.0f, 8.0f)};
        // Checked after the wait, since the enemy can die or change pattern during those 3 to 8
        // seconds. A failed check goes back to the loop condition, which ends the routine on
        // death.
        if (IsDead() || !_currentPattern || _currentPattern->_ePattern != EnemyPattern::PATROL) continue;
        const auto& sounds = _currentPattern->_listSoundName;
        if (sounds.empty()) continue;
        PlaySoundName(
            sounds[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(sounds.size())))]);
    }
}

}  // namespace qm
