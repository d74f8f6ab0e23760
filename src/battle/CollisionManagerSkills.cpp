// The damage rules of the character skill's objects and of the drones' shots: the skill's or
// shot's own damage, no critical roll, factors, gauge gain or hit sound.
#include "abilities/Drone_Projectile.hpp"
#include "abilities/Skill.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/DPSManager.hpp"
#include "battle/SpecialState.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemySpecialStateData.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

namespace {

constexpr int32_t kSkillFireTutorial = 21;

// Enemies that are null, dead, stone or invincible take neither damage nor status effects from
// skills and drones. The null test comes first because the other tests dereference the pointer.
bool Unhittable(const Enemy* e) {
    return !e || e->IsDead() || e->IsSpecialState(EnemySpecialState::STONE) ||
           e->IsSpecialState(EnemySpecialState::INVINCIBLE);
}

}  // namespace

void CollisionManager::CollisionSkillToEnemy(Skill* skill, platform::Collider* col) {
    if (!skill) return;
    Enemy* enemy = FindEnemy(col, false);
    if (Unhittable(enemy)) return;
    // Status effects go on before the damage, so even a killing hit applies them. The hittable
    // test is not repeated after them.
    for (const EnemySpecialStateData& entry : skill->_listEnemySpecialState)
        CollisionSkillToEnemy2(skill, entry, enemy);
    const int32_t damage = skill->_iAt;
    ShowDamage(enemy->GetFloatingTextPos(), damage, GameDataDefine::_gColorNormal, false);
    // Taken before the HP loss, so NoteEnemyHit can tell whether this hit found the enemy alive.
    // UseHp receives a signed change: 40 damage goes in as -40.
    const bool wasAlive = !enemy->IsDead();
    enemy->UseHp(-damage);
    if (enemy->IsDead() && IsSkillFireTutorial())
        if (TutorialManager* tutorial = TutorialManager::_this.get())
            tutorial->FinishBattleTutorial(kSkillFireTutorial);
    EnemyDeadRelicCheckSkillOrDrone(enemy);
    if (DPSManager* meter = _scrDPSManager.get()) meter->AddDamageSkill(static_cast<float>(damage));
    NoteEnemyHit(enemy, damage, wasAlive);
}

void CollisionManager::CollisionSkillToEnemy2(Skill* skill, const EnemySpecialStateData& data, Enemy* enemy) {
    if (!skill || !enemy) return;
    switch (data._eState) {
        case EnemySpecialState::KNOCKBACK: {
            // A stopped enemy is not pushed, and an entry without values has no strength to pass
            // on.
            if (enemy->IsStop() || data._listValue.empty()) return;
            const platform::Vector3 e = enemy->transform()->position();
            const platform::Vector3 s = skill->transform()->position();
            // The skill's position is lifted to the enemy's height, so the push stays horizontal.
            // With the enemy at (3, 1, 4) and the skill at (0, 5, 0), the difference is (3, 0, 4)
            // and the direction (0.6, 0, 0.8).
            enemy->KnockBack(platform::math::Normalized(e - platform::Vector3(s.x, e.y, s.z)),
                             data._listValue[0], false);
            break;
        }
        case EnemySpecialState::STUN:
            if (SpecialState* states = _scrSpecialState.get())
                states->ApplySpecialState(EnemySpecialState::STUN, enemy, data._listValue);
            break;
        default:
            break;
    }
}

void CollisionManager::CollisionSphereSkillToEnemy(Skill* skill, const platform::Vector3& centre,
                                                   float fRadius) {
    // The enemies are collected into a list of their own before the first hit, and each then goes
    // through the single-target rules by way of its collider.
    for (Enemy* e : CollisionCircleToEnemyList(centre, fRadius))
        CollisionSkillToEnemy(skill, e->GetTartgetCollider());
}

void CollisionManager::CollisionDroneToEnemy(Drone_Projectile* bullet, platform::Collider* col) {
    if (!bullet) return;
    // A collider without an enemy gives null here, which the other overload rejects.
    CollisionDroneToEnemy(bullet, FindEnemy(col, true));
}

void CollisionManager::CollisionDroneToEnemy(Drone_Projectile* bullet, Enemy* enemy) {
    if (!bullet || Unhittable(enemy)) return;
    const int32_t damage = bullet->BulletDmg();
    ShowDamage(enemy->GetFloatingTextPos(), damage, GameDataDefine::_gColorNormal, false);
    const bool wasAlive = !enemy->IsDead();
    enemy->UseHp(-damage);
    EnemyDeadRelicCheckSkillOrDrone(enemy);
    NoteEnemyHit(enemy, damage, wasAlive);
}

}  // namespace qm
