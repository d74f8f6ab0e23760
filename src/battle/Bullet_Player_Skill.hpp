#pragma once
// The characters' skill projectiles: each shapes, moves, times and ends the visible projectile
// of one character's skill. None deals damage: the skills deal it themselves.
#include <array>
#include <vector>

#include "battle/Bullet_Player_Parent.hpp"
#include "platform/core/Routine.hpp"

namespace platform {
class BoxCollider;
class Renderer;
class SphereCollider;
}  // namespace platform

namespace qm {

class Bullet_Player_Skill_Aslit : public Bullet_Player_Parent {};
class Bullet_Player_Skill_Mechanic : public Bullet_Player_Parent {
public:
    platform::Ref<platform::BoxCollider> _col;
};

class Bullet_Player_Skill_Astronaut : public Bullet_Player_Parent {
public:
    float _fDummyTime = 0;
    float _fDummyRange = 0;
};

// Its hit area opens for one frame when it plays.
class Bullet_Player_Skill_Fighter : public Bullet_Player_Parent {
public:
    platform::Ref<platform::SphereCollider> _col;
    float _fDummyRange = 1;

    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    void Play() override;
    static platform::Routine IEOpen(platform::Ref<Bullet_Player_Skill_Fighter> self);
};

// A wave of one of five shapes that grows, swings sideways and ends after its distance.
class Bullet_Player_Skill_Musician : public Bullet_Player_Parent {
public:
    std::vector<platform::Ref<platform::GameObject>> _arrShape;
    float _fBulletSpeed = 5;
    float _fBulletLength = 0.05f;
    float _fDistance = 8;
    std::array<float, 5> _arrDamagePercent{0.2f, 0.3f, 0.5f, 0.75f, 1.0f};
    float _fDamagePercent = 1;
    int32_t _iShape = 0;

    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    void Play() override;
    void OnTriggerEnter(platform::Collider* /*other*/) override;
    static platform::Routine IEMove(platform::Ref<Bullet_Player_Skill_Musician> self);
};

class Bullet_Player_Skill_Police : public Bullet_Player_Parent {
public:
    float _fDistance = 0;
    float _fSpeed = 0;
    bool _bPenetration = false;
    float _fTotalMoveDistance = 0;
    platform::Vector3 _vec3OriPos{0, 0, 0};
    platform::Ref<platform::Collider> _colPenetrationObj;

    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    std::shared_ptr<PlayerBulletData> GetPlayerBulletData() const override { return _playerBulletData; }
    void OnTriggerEnter(platform::Collider* other) override;
    static bool DistanceCheck(const platform::Vector3& pos, const platform::Vector3& target, float fStopDistance);
};

// A delayed area blast with a ground marker.
class Bullet_Player_Skill_Soldier : public Bullet_Player_Parent {
public:
    platform::Ref<platform::SphereCollider> _col;
    platform::Ref<platform::GameObject> _goEffect;
    platform::Ref<platform::Renderer> _mesh;
    float _fTime = 1;
    float _fRange = 3;
    float _fDisableTime = 0;

    Bullet_Player_Skill_Soldier();
    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    void DisableObj() override;
    void Disable();
    void InvokeAction();
    static platform::Routine IEBlast(platform::Ref<Bullet_Player_Skill_Soldier> self);
};

}  // namespace qm
