#pragma once
// Bullet_Slime_Laser_Giant_1020: a laser ring. The carrier travels to its target point, raises a
// ring of warned lasers around itself and fires them while it turns; then, every few seconds,
// three lasers of the ring go dark, are warned again and fire again. Its steps are delayed
// calls by name, all dropped when the carrier is switched off or reset.
#include <string>
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Rotation;

class Bullet_Slime_Laser_Giant_1020 : public Bullet_Enemy_Parent {
public:
    // Lit and dark phases of the cycle, in seconds.
    static constexpr float kLitTime = 2;
    static constexpr float kDarkTime = 2;

    // ---- set on the template
    std::string _bulletPref;  // template of one ring laser
    int _iFireCount = 0;
    float _fDelay = 0;  // warning before the ring fires, before dark lasers fire again, before a restart
    platform::Ref<Bullet_Rotation> _rotation;

    // ---- state
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listLaser;
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listSave;

    Bullet_Slime_Laser_Giant_1020();

    using Bullet_Enemy_Parent::BulletActionPlay;
    using Bullet_Enemy_Parent::SetWarning;
    void Init() override;
    // The base's placement, and the ring ends with its owner: a giant may have an older ring
    // still out when it dies, and a ring outliving it would keep cycling over an empty room.
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void BulletActionPlay(const platform::Vector3& point) override;
    void DisableActionWall() override;
    void SetWarning() override;

    void CreateBullet(const platform::Vector3& direction);
    void Fire();
    void DisableRandomLaser();
    void EnableAllLaser();
    void Fire2();
    void DisableAllLaser();
    void RestartAllLaser();
};

}  // namespace qm
