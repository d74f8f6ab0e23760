#pragma once
// Bullet_Action_Bomb_Totem: a zone that lays the projectile's debuffs on the player, without
// damage, while the player stands within _fBombScale of it, and lifts them when the player
// leaves, the zone closes or the zone is switched off.
#include <vector>

#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

class Bullet_Action_Bomb_Totem : public Bullet_Action {
public:
    // ---- set on the template
    bool _bLookForward = false;
    std::vector<platform::Ref<platform::Collider>> _colBomb;  // the first one marks the zone open
    float _fBombDelay = 0;
    float _fColLifeTime = 0;  // 0: one frame
    float _fBombEffectLifeTime = 0;
    float _fBombScale = 0;  // scale factor (0 counts as 1) and the zone's radius

    // ---- state
    platform::Vector3 _vec3PosTmp{-1, -1, -1};
    bool _bColCheck = false;  // the player is inside with the debuffs on

    Bullet_Action_Bomb_Totem();

    // Also drops the delayed calls of an earlier use.
    void SetInfo(Bullet_Enemy_Parent* projectile) override;
    void PlayAction(const platform::Vector3& point) override;

    void DelayBombPos();
    void Bomb();
    void Bomb2();
    void Bomb3();
    void CheckPlayer();

    void OnEnable() override { _bColCheck = false; }
    void Update() override { CheckPlayer(); }
    void OnDisable() override;

private:
    void Open(const platform::Vector3& point);
    void SetColliders(bool on);
    void Lift();
};

}  // namespace qm
