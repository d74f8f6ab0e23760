#pragma once
// Bullet_Slime_Cactus_Giant_592: a ring emitter. It stays where it is placed, fires a set number
// of rings of child projectiles, each ring turned against the one before, and frees itself when
// all its children are gone.
#include <string>
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Cactus_Giant_592 : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    std::string _bulletPref;  // template of the child projectile
    int _iBulletCount = 0;    // children per ring
    int _iFireCount = 0;      // rings
    float _fRotationAngle = 0;
    float _fFireDelay = 0;

    // ---- state
    std::vector<platform::Ref<platform::GameObject>> _listChild;

    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void MoveStart() override;
    void Fire(const platform::Vector3& position, const platform::Vector3& direction);

private:
    platform::Routine IEFire();
};

}  // namespace qm
