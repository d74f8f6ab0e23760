#pragma once
// Enemy projectile templates, registered by projectile number: each composes a projectile, a
// movement strategy, a warning and the contact relay on one object.
#include <string>
#include <vector>

#include "enemy_projectiles/EnemyBulletData.hpp"

namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace content::enemies {

enum class BulletMoveKind { STRAIGHT, GUIDE, ARC, CURVE, RETURN, ORBIT };
enum class BulletWarningKind { NONE, GROUND, LINE };

struct EnemyBulletSpec {
    int iBulletNo = 0;
    BulletMoveKind eMove = BulletMoveKind::STRAIGHT;
    BulletWarningKind eWarning = BulletWarningKind::NONE;
    float fWarningTime = 0;
    qm::EnemyBulletData data;
    float fObjDisableTime = 0.2f;
    float fRadius = 0.3f;
};

// "EnemyBullet_<number>".
std::string EnemyBulletTemplateName(int no);
// The shipped projectiles, one per movement kind.
const std::vector<EnemyBulletSpec>& EnemyBulletSpecs();
// Why a projectile description cannot run ("" when it can): a speed or range a kind divides by or needs.
std::string ValidateEnemyBullet(const EnemyBulletSpec& spec);
platform::GameObject* BuildEnemyBullet(platform::World& world, platform::Transform* parent, const EnemyBulletSpec& spec);
// The resurfacing marker the effect pools hand to burrowing enemies.
inline constexpr const char* kWarningMonster = "WarningRange_Monster";
platform::GameObject* BuildWarningMonster(platform::World& world, platform::Transform* parent);

}  // namespace content::enemies
