#pragma once
// Bullet_Slime_Orb_Giant_1422: a trap ring. It places child projectiles one by one on a circle
// around where the player stood, all pointing at that point, then starts them one by one.
#include <string>
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Orb_Giant_1422 : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    std::string _bulletPref;  // template of the child projectile
    int _iFireCount = 0;
    float _fFireDelay = 0;       // seconds between starts
    float _fFireDistance = 0;    // ring radius
    float _fFireStartDelay = 0;  // pause between the last placement and the first start
    float _fCreateDelay = 0;     // seconds between placements

    // ---- state
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listBullet;

    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void MoveStart() override;
    void Fire(const platform::Vector3& position, const platform::Vector3& centre);
    void Fire(int index);

private:
    platform::Vector3 PlayerPosition() const;
    platform::Routine IECreate();
    platform::Routine IEStart();
};

}  // namespace qm
