#pragma once
// Seam until the orb projectiles land: the circling orb of the orb slime, with the three calls
// the slime makes. The real orb circles its owner's fire point, widens, narrows and flies off.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Orb : public Bullet_Enemy_Parent {
  public:
    int _iRangeControl = 0;  // 0 hold, 1 widening, 2 narrowing
    platform::Vector3 _vec3Start{0, 0, 0};

    void Expand() { _iRangeControl = 1; }
    void Reduction() { _iRangeControl = 2; }
    void Fire(const platform::Vector3& target) {
        _transTarget = nullptr;
        _vec3Start = transform()->position();
        const platform::Vector3 to{target.x - _vec3Start.x, 0, target.z - _vec3Start.z};
        if (platform::math::SqrMagnitude(to) > 0) transform()->SetForward(to);
    }
};

}  // namespace qm
