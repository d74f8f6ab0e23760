#pragma once
// Seam until the enemy projectile core lands: the launch calls an enemy's on-death bomb makes.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Enemy;

class Bullet_Enemy_Parent : public platform::Component {
public:
    int _iBulletNo = 0;

    virtual void Init() {}
    virtual void SetInfo(const platform::Vector3& /*pos*/, const platform::Vector3& /*dir*/,
                         const platform::Vector3& /*target*/, Enemy* /*owner*/, int /*power*/, float /*rotation*/,
                         int /*fireIndex*/) {}
    virtual void MoveStart() {}
};

}  // namespace qm
