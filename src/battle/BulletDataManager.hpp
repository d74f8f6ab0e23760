#pragma once
// BulletDataManager: the battle's registry of projectile templates: enemy projectiles by
// number, player projectiles by kind. Templates are object template names; the first match
// wins.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "battle/Equip_WeaponBullet.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct EnemyBulletTemplate {
    int32_t _iBulletNo = 0;
    std::string _strTemplate;
};

struct PlayerBulletTemplate {
    Equip_WeaponBullet _eBullet = Equip_WeaponBullet::AR;
    std::string _strTemplate;
};

class BulletDataManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(BulletDataManager)

    std::vector<EnemyBulletTemplate> _listEnemyBullet;
    std::vector<PlayerBulletTemplate> _listPlayerBullet2;

    // The template of the number, or null.
    const EnemyBulletTemplate* GetEnemyBulletObj(int32_t iNo) const;
    // The registered template of this name, or null.
    const EnemyBulletTemplate* GetEnemyBulletObj(std::string_view templateName) const;
    const PlayerBulletTemplate* GetPlyaerBullet2(Equip_WeaponBullet eBullet) const;
};

}  // namespace qm
