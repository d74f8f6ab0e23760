#pragma once
// Bullet_Action_Laser: a beam along the action's forward direction, stretched every frame to the
// first hit of a ray on its layers (200 units when nothing is hit). A player entering the beam is
// hit once per entry.
#include <vector>

#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

class Bullet_Action_Laser : public Bullet_Action {
public:
    static constexpr float kMaxLength = 200;

    // ---- set on the template
    platform::Ref<platform::GameObject> _goStartObj;
    platform::Ref<platform::GameObject> _goEndObj;
    std::vector<int> _listLayer;  // layer masks the beam stops at
    platform::Ref<platform::Collider> _colBomb;
    float _fBombDelay = 0;
    float _fColLifeTime = 0;  // 0: one frame; -1: until switched off from outside
    float _fBombEffectLifeTime = 0;
    float _fBombScale = 0;  // 0 counts as 1

    // ---- state
    int _iLayerMask = 0;

    Bullet_Action_Laser();

    // Also drops the delayed calls of an earlier use.
    void SetInfo(Bullet_Enemy_Parent* projectile) override;
    void PlayAction(const platform::Vector3& point) override;
    void Bomb();

    void OnTriggerEnter(platform::Collider* other) override;
    void OnDisable() override { CancelInvoke(); }

private:
    platform::Routine IEBomb();
    void UpdateBeam();
};

}  // namespace qm
