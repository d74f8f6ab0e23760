#pragma once
// Bullet_Action_Ground: a damage area on the ground. After its delay it opens for _fColLifeTime,
// hitting a player inside at entry and then every damage tick for _fDotCoe of the projectile's
// power; it then closes and stays shown for _fBombEffectLifeTime.
#include <vector>

#include "enemy_projectiles/Bullet_Action.hpp"

namespace platform {
class Projector;
}

namespace qm {

class Bullet_Action_Ground : public Bullet_Action {
public:
    // ---- set on the template
    platform::Ref<platform::Projector> _projector;
    platform::Ref<platform::Collider> _colGround;
    platform::Ref<platform::GameObject> _goDisableObj;     // shown until the area closes
    platform::Ref<platform::GameObject> _goDisableEffect;  // shown once it has closed
    bool _bRotationFollowParent = false;
    float _fBombDelay = 0;  // < 0: shown, never live
    float _fColLifeTime = 0;
    float _fBombEffectLifeTime = 0;
    float _fDotCoe = 0.5f;

    // ---- state
    platform::Vector3 _vec3PosTmp{-1, -1, -1};
    std::vector<platform::Ref<platform::Collider>> _listCollider;

    Bullet_Action_Ground();

    void SetInfo(Bullet_Enemy_Parent* projectile) override;
    void PlayAction(const platform::Vector3& point) override;
    void SetProjectorSize(float size);

    void DelayBomb();
    void DisableCol();
    void DisableCol2();

    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnDisable() override;

private:
    void FaceOnOpen();
    bool Holds(const platform::Collider* c) const;
    platform::Routine IETickDamage(platform::Ref<platform::Collider> other);
};

}  // namespace qm
