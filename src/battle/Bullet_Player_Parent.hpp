#pragma once
// Bullet_Player_Parent: the base of every player projectile. It owns a copy of its shot record,
// an added attack, the extra-shot flag and an optional hit group shared with its volley; the
// weapon launches every kind the same way and each kind makes its difference in its overrides.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/BulletCommunity.hpp"
#include "battle/Equip_WeaponBullet.hpp"
#include "battle/PlayerBulletData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Collider;
}

namespace qm {

class Bullet_Player_Parent : public platform::Component {
public:
    using Community = BulletCommunity<Bullet_Player_Parent>;

    Equip_WeaponBullet _eBullet = Equip_WeaponBullet::AR;
    platform::Ref<platform::GameObject> _transTarget;
    std::string _strOwner;
    float _fStopDis = 0;
    std::shared_ptr<PlayerBulletData> _playerBulletData;
    std::shared_ptr<Community> _community;
    int32_t _iAddAtk = 0;
    bool _bAddBullet = false;

    virtual void Init();
    virtual bool IsCol() const { return false; }
    virtual void Play() {}
    void SetPosition(const platform::Vector3& pos);
    void SetRotation(const platform::Vector3& axis, float fAngle);
    void SetRotation(const platform::Vector3& target, bool bGlobalY);
    void SetRotation(const platform::Quaternion& rotation);
    void SetRotationForDir(const platform::Vector3& dir);
    void SetRotateAround(const platform::Vector3& point, const platform::Vector3& axis, float fDegrees);
    void SetParent(platform::Transform* target) { _transTarget = target ? target->gameObject() : nullptr; }
    // Copies the record's seven values into the projectile's own record (made at first use).
    virtual void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data);
    void SetPlayerBulletData(Equip_Weapon eWeapon, int32_t iAttack, float fAttackRate, float fReactionDistance,
                             float fBulletSpeed, float fMoveDistance, float fBurstRange);
    virtual std::shared_ptr<PlayerBulletData> GetPlayerBulletData() const { return _playerBulletData; }
    // Leaves the hit group.
    virtual void DisableObj();
    // The bonus replaces the previous one.
    void AddPlayerBulletAtkRatio(float fRatio);

    int32_t GetPlayerBulletAtk() const;
    const std::string& GetOwner() const { return _strOwner; }
    bool IsAddBullet() const { return _bAddBullet; }
    void SetAddBullet(bool v) { _bAddBullet = v; }
    const std::shared_ptr<Community>& GetCommunity() const { return _community; }
    // A projectile keeps the first group it is given.
    void SetCommunity(const std::shared_ptr<Community>& c) {
        if (!_community) _community = c;
    }

    void OnDestroy() override { CancelInvoke(); }

protected:
    // The straight flight shared by the bullet, the sniper shot and the launcher shell: true when
    // the travel limit ended the flight.
    bool MoveStep(float dt);
    // The wall-hit effect and one of the three wall sounds at the projectile's position.
    void WallHitEffect();
    // Hands an enemy contact to the damage rules; false when the collider is no enemy's hit
    // collider (an enemy's body trigger carries the same tag and must not consume the shot).
    bool HitEnemy(platform::Collider* other, bool bPenetrate);
};

}  // namespace qm
