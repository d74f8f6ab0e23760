#pragma once
// Seam until the battle effects land: pooled effect copies by template name, through the pool
// manager when the scene has one.
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "foundation/core/Poolable.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "enemy_projectiles/WarningRange.hpp"

namespace qm {

class EffectManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(EffectManager)
    void Init() {}

    std::string _goSpawn;                   // the enemy spawn effect's template
    std::vector<std::string> _listStateEffect;  // by kind: 0 burn ... 4 enemy shield, 5 attack-up
    std::string _goWarningMonster;              // the resurfacing marker's template

    // A free resurfacing marker, inactive; null without its template.
    WarningRange* FindUnusedWarningMonsterEffect() {
        if (_goWarningMonster.empty()) return nullptr;
        WarningRange* w = Poolable::TryGetPoolable<WarningRange>(_goWarningMonster);
        if (w) w->gameObject()->SetActive(false);
        return w;
    }


    // A copy of the template, active, at the point; null without a template.
    platform::GameObject* FindUnusedEffect(std::string_view templateName, const platform::Vector3& point) {
        if (templateName.empty()) return nullptr;
        platform::GameObject* go = Poolable::TryGetPoolable(templateName);
        if (!go) return nullptr;
        go->transform()->SetPosition(point);
        go->SetActive(true);
        return go;
    }
    // A free state effect of the kind, inactive; null without its template.
    platform::GameObject* FindUnusedStateEffect(int iType) {
        if (iType < 0 || iType >= static_cast<int>(_listStateEffect.size()) || _listStateEffect[iType].empty())
            return nullptr;
        platform::GameObject* go = Poolable::TryGetPoolable(_listStateEffect[iType]);
        if (go) go->SetActive(false);
        return go;
    }
};

}  // namespace qm
