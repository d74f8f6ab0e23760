/*
 * Start captures the template scale before its first multiplication, so a repeated Start draws
 * from that scale and not from an earlier result.
 */
#include "enemy_projectiles/Bullet_Size_Control.hpp"

#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

void Bullet_Size_Control::Start() {
    if (_vec3OriScale == platform::Vector3(-1, -1, -1)) _vec3OriScale = transform()->localScale();
    transform()->SetLocalScale(_vec3OriScale * platform::Random::Range(_fScaleCoeMin, _fScaleCoeMax));
}

}  // namespace qm
