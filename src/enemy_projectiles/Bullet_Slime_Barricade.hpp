#pragma once
// Bullet_Slime_Barricade: flies to its target point, where a barricade body is shown turned by a
// fixed angle, and its end actions play there.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Barricade : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    float _fRotationDegree = 0;  // turn of the body about the world up axis, from world forward
    platform::Ref<platform::GameObject> _goBomb;

    // ---- state
    bool _bArrive = false;

    Bullet_Slime_Barricade();

    using Bullet_Enemy_Parent::BulletActionPlay;
    void Init() override;
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void BulletActionPlay(const platform::Vector3& point) override;
    // An animation event of the template.
    void Arrive() { _bArrive = true; }
    bool IsArrive() const { return _bArrive; }
};

}  // namespace qm
