#pragma once
// Bullet_Player: the straight bullet of the rifle and submachine-gun shots and the shotgun
// pellets. It ends on its first enemy or wall, at its travel limit, or 10 s after launch.
#include "battle/Bullet_Player_Parent.hpp"

namespace qm {

class Bullet_Player : public Bullet_Player_Parent {
public:
    static constexpr float kLifeTime = 10.0f;
    bool _bDeadTime = false;

    Bullet_Player();
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void DisableTime();
};

// The shotgun's group object: fans its pellets out when its record is set.
class Bullet_Player_Shotgun : public Bullet_Player_Parent {
public:
    std::vector<platform::Ref<Bullet_Player>> _listProjectile;
    float _fAngle = 10;

    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    // A free group is one whose pellets have all ended.
    void Update() override;
    void DisableCheck();
    Bullet_Player_Shotgun();
};

// The sniper shot: passes through enemies with falling attack up to the penetration limit.
class Bullet_Player_Sniper : public Bullet_Player_Parent {
public:
    int32_t _iPenetrateCount = 2;
    float _fDmgDegreePercent = 0.5f;
    bool _bDeadTime = false;
    int32_t _iPenetrateCountTmp = 0;
    float _fDmgDegreePercentSum = 0;

    Bullet_Player_Sniper();
    void Init() override;
    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void DisableTime();
};

}  // namespace qm
