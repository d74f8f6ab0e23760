#pragma once
// CollisionManager: the battle's damage rules. Every hit of the player's side on an enemy and
// every enemy hit on the player ends in one of its operations, which decide whether the hit
// counts, compute the damage, fill the skill gauge, apply status effects and call the relic
// hooks. An enemy whose HP reaches zero dies through its own HP operation.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "foundation/RelicTemper.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Collider;
}

namespace qm {

class Bullet_Enemy_Parent;
class Bullet_Player_Parent;
class DPSManager;
class Drone_Projectile;
class Enemy;
class EnemyBody;
class EnemyManager;
class EnemyMelee;
class Player;
class Relic;
class Skill;
class SpecialState;
struct EnemySpecialStateData;

class CollisionManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(CollisionManager)

    platform::Ref<DPSManager> _scrDPSManager;  // the developer damage meter; optional

    platform::Ref<SpecialState> _scrSpecialState;
    platform::Ref<Player> _player;
    std::function<bool(RelicTemper)> _funcIsRelic;
    platform::Ref<EnemyManager> _enemyManager;
    std::array<std::string, 3> values;

    // Counted hits and kills of the run, for the trace's summary lines.
    int32_t _iEnemyHits = 0;
    int32_t _iEnemyKills = 0;
    int32_t _iPlayerHits = 0;
    // Contact reports received from enemy bodies and melee boxes, counted or not.
    int32_t _iBodyHits = 0;
    int32_t _iMeleeHits = 0;
    int32_t _iBulletHits = 0;

    void Init();

    // [SECTION] the player's side on enemies
    void CollisionPlayerBulletToEnemy(Bullet_Player_Parent* bullet, platform::Collider* col, bool bPenetrate);
    void DamageToEnemy(int32_t iDamage, platform::Collider* col, bool bEffect);
    void SetSkillGage(bool bCri, float fValanceRatio, Bullet_Player_Parent* bullet);
    void SetHitEffect(const platform::Vector3& pos, const platform::Vector3& dir, bool bCri, bool bSkill);
    void CollisionRelicCheck(Bullet_Player_Parent* bullet, Enemy* enemy);
    void EnemyDeadRelicCheckSkillOrDrone(Enemy* enemy);
    std::vector<Enemy*> CollisionCircleToEnemyList(const platform::Vector3& center, float fRadius) const;
    // Skills and drones (CollisionManagerSkills.cpp): flat damage, no critical hit or gauge gain.
    void CollisionSkillToEnemy(Skill* skill, platform::Collider* col);
    void CollisionSkillToEnemy2(Skill* skill, const EnemySpecialStateData& data, Enemy* enemy);
    void CollisionSphereSkillToEnemy(Skill* skill, const platform::Vector3& centre, float fRadius);
    void CollisionDroneToEnemy(Drone_Projectile* bullet, platform::Collider* col);
    void CollisionDroneToEnemy(Drone_Projectile* bullet, Enemy* enemy);
    // Relic effect objects: a hit on the enemy of a touched collider, or on an enemy the object
    // picked itself; the damage is the object's GetAt.
    void CollisionRelicToEnemy(Relic* relic, platform::Collider* col, bool bEffect);
    void DamageToEnemy(Relic* relic, Enemy* enemy, bool bEffect);
    void CollisionSphereRelicToEnemy(Relic* relic, const platform::Vector3& center, float fRadius);
    void CollisionRelicCheck(Relic* relic, Enemy* enemy);

    // [SECTION] enemies on the player
    void CollisionEnemyBulletToPlayer(Bullet_Enemy_Parent* bullet);
    void CollisionEnemyBulletNoDebuffToPlayer(Bullet_Enemy_Parent* bullet);
    void CollisionEnemyBodyToPlayer(EnemyBody* body);
    void CollisionEnemyMeleeToPlayer(EnemyMelee* melee);
    void CollisionEnemyToPlayer_Rect(EnemyBody* body, const platform::Vector3& vec3FirePos,
                                     const platform::Vector3& vec3Dir, float fWidth, float fHeight);
    void CollisionEnemyToPlayer_Sector_Melee(Enemy* enemy, const std::vector<Debuffs>* listDebuffs, float fDamage,
                                             platform::Transform* origin, const platform::Vector3& vec3Dir,
                                             float fRadius, float fAngle);
    void CollisionEnemyToPlayer_Sector_Projectile(Enemy* enemy, const std::vector<Debuffs>* listDebuffs,
                                                  float fDamage, platform::Transform* origin,
                                                  const platform::Vector3& vec3Dir, float fRadius, float fAngle);
    void CollisionTickColToPlayer(Bullet_Enemy_Parent* bullet, float fDotCoe);
    void CollisionTickMeleeColToPlayer(EnemyBody* body, float fDotCoe);
    void CollisionEnemyDebuffNoDmgToPlayer(Bullet_Enemy_Parent* bullet, bool bRemove);
    bool CollisionCircleToPlayer(const platform::Vector3& center, float fRadius) const;
    bool IsDodge() const;
    void CollisionRelicCheck_PlayerHit();
    // The pickup of a drop: kind 0 gold, 2 heal, 3 and 4 already counted, 5 material.
    void CollisionItemToPlayer(int32_t iType, int32_t iAmount, const std::string& strItemNo);
    void WhenPlayerHitted();

private:
    enum class Group { BODY, PROJECTILE, NONE };
    struct PlayerHit {
        Group eGroup = Group::NONE;
        Enemy* attacker = nullptr;
        const std::vector<Debuffs>* listDebuffs = nullptr;
        float fDamage = 0;       // P, or the tick's P x coefficient
        bool bBulletFactor = false;
        bool bShowReflected = true;
        bool bTick = false;
        // A projectile's debuffs are its own shared records, handed over as they are.
        const std::vector<std::shared_ptr<Debuffs>>* listSharedDebuffs = nullptr;
    };
    // Steps 1 to 3 of a hit on the player: false when it ends there.
    bool PlayerHitGate(bool bIgnoreRoll, Group eGroup);
    bool IgnoreRoll(Group eGroup);
    // The counted rest of a hit on the player.
    void PlayerHitCounted(const PlayerHit& hit);
    Enemy* FindEnemy(platform::Collider* col, bool bEnabledOnly) const;
    // One stable record per source list entry, so the player can tell overlapping areas apart and
    // the area's leave removes the very entry its enter added.
    std::shared_ptr<Debuffs> SharedDebuff(const std::vector<Debuffs>& list, size_t index);
    std::map<std::pair<const void*, size_t>, std::shared_ptr<Debuffs>> _mapDebuffs;
    bool IsRelic(RelicTemper t) const { return _funcIsRelic && _funcIsRelic(t); }
    bool Roll(float p) const;
    bool IsSkillFireTutorial() const;
    void ShowText(const platform::Vector3& pos, const std::string& text);
    void ShowDamage(const platform::Vector3& pos, int32_t iDmg, const platform::Color& color, bool bScaleUp);
    void NoteEnemyHit(Enemy* enemy, int32_t iDamage, bool bWasAlive);
};

}  // namespace qm
