#pragma once
// Bullet_Action_Sector: a fan-shaped hit in front of the action. With no life time it tests once
// with the owner's attack damage; otherwise it watches the player for _fColLifeTime and hits a
// player inside at entry and then every _fDotDamageTime.
#include <vector>

#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

class Bullet_Action_Sector : public Bullet_Action {
public:
    // ---- set on the template
    float _fAngle = 0;  // full opening, degrees
    float _fRadius = 0;
    float _fColLifeTime = 0;  // 0: a single test
    float _fDotDamageTime = 0;
    float _fEffectLifeTime = 0;

    // ---- state
    platform::Transform* _myTransform = nullptr;
    std::vector<platform::Transform*> _listColTrans;

    void SetInfo(Bullet_Enemy_Parent* projectile) override;
    void PlayAction(const platform::Vector3& point) override;

private:
    bool Holds(const platform::Transform* t) const;
    platform::Routine IEColCheck();
    platform::Routine IEDamage(platform::Transform* trans);
};

}  // namespace qm
