#pragma once
// Bullet_Action_Spread: fires a fan of further projectiles from the action at its end point, one
// per slice of the span from _fStartAngle (the last at _fEndAngle - slice), reusing the
// projectiles it fired before once they are free.
#include <vector>

#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

class Bullet_Action_Spread : public Bullet_Action {
public:
    // ---- set on the template
    bool _bAsix0 = false;  // true: about the world's vertical from world forward; false: own up and forward
    bool _bRandomAngle = false;
    int _iBulletNo = 0;
    int _iSpreadCount = 0;
    float _fStartAngle = 0;
    float _fEndAngle = 0;

    // ---- state (kept across uses of the pooled action)
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listClone;
    float _fAngle = 0;  // slice width; 0: worked out from the span at the first use

    void PlayAction(const platform::Vector3& point) override;

private:
    void CreateBullet(float angle);
    Bullet_Enemy_Parent* FindBullet();
};

}  // namespace qm
