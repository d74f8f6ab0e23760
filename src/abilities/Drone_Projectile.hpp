#pragma once
// Drone_Projectile: the common frame of every drone shot (its damage, speed and duration), and
// the shot kinds: the flame that burns what stands in it, the beam measured by a ray, the mine
// with its one-frame blast, the revolving shot and the sniper shot. Every hit goes through
// CollisionManager::CollisionDroneToEnemy.
#include <cstdint>
#include <vector>

#include "abilities/TransformRef.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Collider;
}

namespace qm {

class Enemy;

class Drone_Projectile : public platform::Component {
  public:
    int32_t _iBulletDmg = 0;
    float _fBulletSpeed = 0;
    float _fDurationTime = 0;
    platform::Ref<Enemy> _targetEnemy;

    void OnDestroy() override { CancelInvoke(); }

    virtual int32_t BulletDmg() const { return _iBulletDmg; }
    virtual void BulletDmg(int32_t v) { _iBulletDmg = v; }
    virtual float BulletSpeed() const { return _fBulletSpeed; }
    virtual void BulletSpeed(float v) { _fBulletSpeed = v; }
    virtual float DurationTime() const { return _fDurationTime; }
    virtual void DurationTime(float v) { _fDurationTime = v; }
    virtual void Fire(const platform::Vector3& /*pos*/, const platform::Vector3& /*target*/) {}
    virtual void Fire(const platform::Vector3& /*pos*/) {}

    void SetTargetEnemy(Enemy* enemy);

  protected:
    void Hit(platform::Collider* col);
    void Hit(Enemy* enemy);
    void Hide() { gameObject()->SetActive(false); }
    void WallEffect();
};

// Flame: burns each enemy inside it once per _fInterval; the stored damage is one tick's.
class Drone_Projectile_Fire : public Drone_Projectile {
  public:
    float _fInterval = 0.2f;
    platform::Ref<platform::Collider> _col;
    std::vector<platform::Ref<platform::Collider>> _listEnemy;

    Drone_Projectile_Fire();
    int32_t BulletDmg() const override { return _iBulletDmg; }
    void BulletDmg(int32_t v) override {
        _iBulletDmg = static_cast<int32_t>(_fInterval * static_cast<float>(v));
    }
    void Fire(const platform::Vector3& pos, const platform::Vector3& target) override;
    void DisableObj();
    void DisableObj2();
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    static platform::Routine IEBurn(platform::Ref<Drone_Projectile_Fire> self,
                                    platform::Ref<platform::Collider> col);

  private:
    bool Burning(const platform::Collider* col) const;
    void Forget(const platform::Collider* col);
};

// Beam: its length follows a 30-unit ray from the muzzle every frame while it is shown.
class Drone_Projectile_Laser : public Drone_Projectile {
  public:
    TransformRef _transLaserRotation;
    TransformRef _transLaserStick;
    TransformRef _transLaserEnd;
    int32_t _layer = 0;

    void Fire(const platform::Vector3& pos) override;
    void OnTriggerEnter(platform::Collider* other) override;
    static platform::Routine IELaser(platform::Ref<Drone_Projectile_Laser> self, platform::Vector3 pos);
};

// Mine: explodes at the first enemy contact or when its fuse runs out, once.
class Drone_Projectile_Mine : public Drone_Projectile {
  public:
    platform::Ref<Drone_Projectile> _mineChild;
    platform::Ref<platform::GameObject> _goShape;
    platform::Ref<platform::Collider> _col;
    float _fAutoDisableTime = 5;
    bool _bBomb = false;

    Drone_Projectile_Mine();
    void Fire(const platform::Vector3& pos) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnDisable() override { CancelInvoke(); }
    void Bomb();
    void DisableObj() { Hide(); }
};

// The mine's blast: its collider is on for one frame.
class Drone_Projectile_Mine_Child : public Drone_Projectile {
  public:
    std::string _sound;
    platform::Ref<platform::Collider> _col;

    void Fire(const platform::Vector3& pos) override;
    void OnTriggerEnter(platform::Collider* other) override;
    static platform::Routine IEBlast(platform::Ref<Drone_Projectile_Mine_Child> self);
};

// Revolving shot: straight, 3 s at most, ends at the first contact of any kind.
class Drone_Projectile_Revolver : public Drone_Projectile {
  public:
    float _fTime = 0;

    void Fire(const platform::Vector3& pos, const platform::Vector3& target) override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
};

// Sniper shot: lands on the first enemy touched, or on its target when the flight time is up.
class Drone_Projectile_Sniper : public Drone_Projectile {
  public:
    float _fTime = 0;

    void Fire(const platform::Vector3& pos, const platform::Vector3& target) override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
