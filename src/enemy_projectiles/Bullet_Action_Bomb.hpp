#pragma once
// Bullet_Action_Bomb: a blast at the projectile's end point. After its delay it moves to the
// stored point, switches its colliders on for the hit window and stays shown for the rest of its
// effect time; every new contact (its own or a relay's) hits the player, at most once per blast
// with _bOnce.
#include <vector>

#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

class Bullet_Action_Collider;

class Bullet_Action_Bomb : public Bullet_Action {
public:
    // ---- set on the template
    bool _bLookForward = false;
    bool _bOnce = false;
    std::vector<platform::Ref<platform::Collider>> _colBomb;
    std::vector<platform::Ref<Bullet_Action_Collider>> _colBombScript;
    float _fBombDelay = 0;  // < 0: the action stays shown and never blasts
    float _fColLifeTime = 0;  // 0: one frame
    float _fBombEffectLifeTime = 0;
    float _fBombScale = 0;  // 0 counts as 1
    float _fBombRotation = 0;

    // ---- state
    std::vector<platform::Ref<platform::Collider>> _listCol;
    platform::Vector3 _vec3PosTmp{-1, -1, -1};
    bool _bColCheck = false;

    Bullet_Action_Bomb();

    void SetInfo(Bullet_Enemy_Parent* projectile) override;
    void PlayAction(const platform::Vector3& point) override;

    void DelayBomb();
    void Bomb();
    void Bomb2();
    void Bomb3();
    void ColAction_Enter(platform::Collider* other);
    void ColAction_Exit(platform::Collider* other);

    void OnTriggerEnter(platform::Collider* other) override { ColAction_Enter(other); }
    void OnTriggerExit(platform::Collider* other) override { ColAction_Exit(other); }
    void OnDisable() override;

private:
    void PlayAction2();
    void Turn();
    void ScaleUp();
    void SetColliders(bool on);
    bool Holds(const platform::Collider* c) const;
    platform::Routine IEColliderCheck(platform::Ref<platform::Collider> other);
};

}  // namespace qm
