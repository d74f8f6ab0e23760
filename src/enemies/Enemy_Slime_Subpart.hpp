#pragma once
// Enemy_Slime_Subpart: an extra firing part of an enemy (a component, not an enemy). It fires
// projectile templates of its own at the player on its owner's behalf, every 0.8 s of owner
// time when its automatic fire is on, or at animation events (`Fire`).
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Bullet_Enemy_Parent;
class Enemy;

class Enemy_Slime_Subpart : public platform::Component {
public:
    static constexpr float kFirePeriod = 0.8f;  // seconds of owner time

    platform::Transform* _transObj = nullptr;  // launch point; the component's own when unset
    std::vector<std::string> _listBulletObj;    // projectile templates, chosen by index
    float _fFireDelayTime = 0;                  // above 0 switches the automatic fire on
    platform::Transform* _transParent = nullptr;
    platform::Ref<Enemy> _enemy;

    Enemy_Slime_Subpart();

    void Init(Enemy* enemy, platform::Transform* transParent);
    void Fire(int iIndex);
    platform::Routine IEFire(int iIndex);
    void CreateBullet(const std::string& goBullet, const platform::Vector3& vec3Position,
                      const platform::Vector3& vec3TargetPos, const platform::Vector3& vec3Dir);
    Bullet_Enemy_Parent* FindBullet_Obj(const std::string& goBullet);

private:
    void Shot(int iIndex);
};

}  // namespace qm
