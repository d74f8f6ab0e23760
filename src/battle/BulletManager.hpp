#pragma once
// BulletManager: makes projectile instances from the registry's templates and keeps every one
// it made, so enemy projectiles are reused by number and every projectile can be switched off
// when the player leaves a room. Instances are never destroyed; a free one is inactive; every
// instance handed out is inactive.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "battle/Equip_WeaponBullet.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Bullet_Enemy_Parent;
class Bullet_Player_Parent;

class BulletManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(BulletManager)

    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listProjectile_Enemy;
    std::vector<platform::Ref<Bullet_Player_Parent>> _listProjectile_Player;

    // count new copies of the kind's template; none without a template.
    std::optional<std::vector<Bullet_Player_Parent*>> CreateProjectiles(int32_t iCount, Equip_WeaponBullet eBullet);
    // Always a new copy (reuse is the weapon's own pool's); none without a template.
    Bullet_Player_Parent* CreateProjectile(Equip_WeaponBullet eBullet);
    // A free instance of the number (even when the number lost its template), else a new copy.
    Bullet_Enemy_Parent* CreateProjectile_Enemy(int32_t iNo);
    // A free instance made from the registered template, else a new copy; none when the name
    // is not registered.
    Bullet_Enemy_Parent* CreateProjectile_Enemy(std::string_view templateName, platform::Transform* parent = nullptr);
    // Kept for the enemies' callers: the number form.
    Bullet_Enemy_Parent* CreateProjectile_Enemy(int32_t iNo, int32_t /*iType*/) { return CreateProjectile_Enemy(iNo); }
    void DisableAllBullet();

private:
    std::vector<std::string> _listEnemyOrigin;  // the template of each enemy instance
    Bullet_Enemy_Parent* MakeEnemy(const std::string& templ, platform::Transform* parent);
    Bullet_Player_Parent* MakePlayer(const std::string& templ);
};

}  // namespace qm
