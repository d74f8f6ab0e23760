#pragma once
// Bullet_Slime_Orb: an orb that circles a fire point of its owner at a radius that can widen and
// narrow, hurting the player on contact while it circles, until it is released to fly straight
// at a point. The three data sets drive holding, widening and the released flight.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Orb : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    EnemyBulletData _bulletData2;  // while widening
    EnemyBulletData _bulletData3;  // straight flight after the release
    platform::Ref<platform::GameObject> _goEffectFire;

    // ---- state
    EnemyBulletData _currentBulletData;
    platform::Vector3 _vec3Start{0, 0, 0};
    float _fCurrentDis = 0;
    float _fAccel = 0;
    int _iRangeControl = 0;  // 0 hold, 1 widening, 2 narrowing

    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void MoveStart() override {}
    float GetBulletSpeed() const override;
    void DisableAction() override;
    void DisableActionWall() override;

    void Expand();
    void Reduction();
    void Fire(const platform::Vector3& target);
    bool IsCircling() const { return _transTarget != nullptr; }

    void FixedUpdate() override;

private:
    platform::Ref<platform::GameObject> _goCentre;  // keeps the circle's centre alive
};

}  // namespace qm
