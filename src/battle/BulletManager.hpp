#pragma once
// Seam until the projectile registry lands: the battle's projectile pool. Enemy projectile
// templates are registered by their number; a request hands out a free pooled copy, or a new
// inactive copy of the template, or none for an unknown number.
#include <map>
#include <string>
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace qm {

class BulletManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(BulletManager)
    // Releases every enemy projectile in flight.
    void DisableAllBullet() {
        for (const auto& ref : _listEnemyBullet)
            if (Bullet_Enemy_Parent* b = ref.get(); b && b->gameObject()->activeSelf()) b->CoerDisableObj();
    }

    std::map<int, std::string> _dicEnemyBulletTemplate;  // projectile number -> template name
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listEnemyBullet;

    void RegisterEnemyBullet(int no, std::string templateName) { _dicEnemyBulletTemplate[no] = std::move(templateName); }

    Bullet_Enemy_Parent* CreateProjectile_Enemy(int no, int /*iType*/) {
        const auto it = _dicEnemyBulletTemplate.find(no);
        if (it == _dicEnemyBulletTemplate.end()) return nullptr;
        return CreateProjectile_Enemy(it->second, 1);
    }
    Bullet_Enemy_Parent* CreateProjectile_Enemy(const std::string& templateName, int /*iType*/) {
        for (const auto& ref : _listEnemyBullet)
            if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_strTemplate == templateName)
                return b;
        if (!world().HasTemplate(templateName)) return nullptr;
        platform::GameObject* go = world().Instantiate(templateName, transform());
        Bullet_Enemy_Parent* b = go ? go->GetComponent<Bullet_Enemy_Parent>() : nullptr;
        if (!b) return nullptr;
        go->SetActive(false);
        b->_strTemplate = templateName;
        _listEnemyBullet.push_back(b);
        return b;
    }
};

}  // namespace qm
