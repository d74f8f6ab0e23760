#pragma once
// EnemyMelee: a melee hit relay, switched by the attack clips; a contact with the player's
// collider reports the swing to the damage rules.
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Collider;
class SphereCollider;
}  // namespace platform

namespace qm {

class Enemy;

class EnemyMelee : public platform::Component {
public:
    platform::Ref<platform::Collider> _col;  // type 0
    std::vector<Debuffs> _listDebuffs;
    platform::Ref<Enemy> _enemyParent;
    platform::Ref<platform::SphereCollider> _colSphere;  // type 1
    EnemyState _eEnemyState = EnemyState::NONE;

    EnemyMelee();

    void EnableColider(int iType);
    void DisableCollider(int iType);
    void EnableMeleeCol(bool bEnable);
    void SetColSphere(float fRadi);
    void SetEnemyState(EnemyState s) { _eEnemyState = s; }
    EnemyState GetEnemyState() const { return _eEnemyState; }
    int GetAttack() const;
    Enemy* GetEnemyData() const { return _enemyParent.get(); }
    const std::vector<Debuffs>& GetDebuffList() const { return _listDebuffs; }

    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
