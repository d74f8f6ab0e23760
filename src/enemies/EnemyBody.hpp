#pragma once
// EnemyBody: the body contact relay. A contact with the player's collider ("Player") reports
// once and disarms the body until a delayed re-arm; a wall contact ("wall") calls the wall
// callback. The damage rules read the owner, GetAttack and the debuffs.
#include <functional>
#include <vector>

#include "enemy_projectiles/Debuffs.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Collider;
}

namespace qm {

class Enemy;

class EnemyBody : public platform::Component {
public:
    platform::Ref<platform::Collider> _col;  // set on the template
    float _fTickDmgTime = 0;                 // re-arm delay; <= 0: the battle default (2 s)
    platform::Ref<Enemy> _enemy;
    std::function<void()> _actionCollisionWall;
    int _iAttack = 0;
    bool _bCollision = false;  // disarmed
    std::vector<Debuffs> _listDebuffs;

    EnemyBody();

    void SetEnemyData(Enemy* enemy, int iAttack, std::function<void()> actionCollisionWall);
    void EnableColider();
    void EnableColider(bool bEnable);
    void DisableCollider();
    // Collider on, armed, a pending re-arm cancelled.
    void ResetCol();
    void InvokeAction_CollisionDelay();
    int GetAttack() const;
    Enemy* GetEnemyData() const { return _enemy.get(); }
    const std::vector<Debuffs>& GetDebuffList() const { return _listDebuffs; }

    void OnDisable() override;
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
