#pragma once
// Bullet_Slime_Orb_Giant_1420: a twin emitter. For a set time it fires pairs of child
// projectiles from its two muzzles at its owner's target; it never hits by itself.
#include <string>
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Orb_Giant_1420 : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    std::vector<platform::Transform*> _transFire;  // 0 and 1: the muzzles
    std::string _bulletPref;                       // template of the child projectile
    float _fFireDelay = 0;                         // seconds between pairs
    float _fDurtionTime = 0;                       // seconds of firing

    void MoveStart() override;
    void Fire(const platform::Vector3& muzzle);

private:
    platform::Routine IEFire();
};

}  // namespace qm
