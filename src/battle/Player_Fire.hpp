/*
 * Gathers the target search and the shooting of one player in a single component, so both work
 * from the same target, range and weapon fields. The firing coroutines are static and take a Ref
 * to the component, because they run on after the call that starts them. Relic effects come in
 * through two callbacks and not through a link to a relic owner; with neither set, the helpers
 * answer as if no relic were held. The candidate list for the search is a member so that its
 * storage is reused.
 */
#pragma once
// Player_Fire: the player's weapon. On every physics step it picks the enabled enemy in range
// with the clearest line of fire, turns the player to it and marks it; a firing routine chosen
// by the weapon kind shoots at the target on its own while the player is in the attack state.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Equip_Weapon.hpp"
#include "battle/Equip_WeaponBullet.hpp"
#include "battle/PlayerBulletData.hpp"
#include "battle/RangeIndicator.hpp"
#include "foundation/RelicTemper.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

// Forward declarations are enough here because the class holds these types only through Ref,
// shared_ptr and raw pointers. A source file that dereferences one must include its full header.
class Bullet_Player_Parent;
class Effect_Player_Fire;
class Enemy;
class Player;
struct EquipmentData;

class Player_Fire : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goLockOn;
    platform::Ref<RangeIndicator> _scrRangeIndicator;
    platform::Ref<platform::GameObject> _transFirePos;
    platform::Ref<platform::GameObject> _transFireEffectPos;
    std::vector<platform::Ref<Bullet_Player_Parent>> _listBullet;
    std::vector<platform::Ref<Effect_Player_Fire>> _listEffectPlayerFire;  // one muzzle flash per weapon kind
    platform::Ref<Effect_Player_Fire> _fireEffect;
    platform::Ref<platform::GameObject> _transNearestEnemy;
    platform::Ref<Player> _player;
    // The weapon kind and the bullet kind are separate enums, and the compiler does not keep them
    // in step. GetWeaponType reports only the first.
    Equip_Weapon _eWeapon = Equip_Weapon::AR;
    Equip_WeaponBullet _eBullet = Equip_WeaponBullet::AR;
    int32_t _iLayerMask = 0;
    int32_t _iFireCount_Max = 0;
    // Starts at -1, which is no valid list position, so test for it before using the value as a
    // subscript.
    int32_t _iTargetIndex = -1;
    int32_t _iCloseDistIndex = -1;
    float _fCurrentDist = 0;
    float _fTargetDist = 0;
    float _fCloseDist = 0;
    float _fDebuffRange = 0;
    float _fFireRange = 8;
    float _fProjectileRange = 0;
    bool _bPlayerFireCancle = false;
    float _fCommonStatValue_SkillAttack = 0;
    int32_t _iCommonStatLv_SkillAttack = 0;
    bool _bFire = false;
    platform::Ref<platform::GameObject> _transPlayer;
    // Null until a weapon is assigned; the pointer is shared, so a change to the data is seen by
    // every holder.
    std::shared_ptr<EquipmentData> _weapon;
    // Both callbacks may be empty, and calling an empty std::function throws. Go through Relic and
    // RelicCount, which test first.
    std::function<bool(RelicTemper)> _funcRelicCheck;
    std::function<int32_t(RelicTemper)> _funcRelicCount;
    // Created together with the component, so it is not null from the start. Copying the pointer
    // does not copy the data: a holder of the same pointer sees later writes, and needs its own
    // PlayerBulletData to keep a snapshot.
    std::shared_ptr<PlayerBulletData> _bulletDataTemp = std::make_shared<PlayerBulletData>();
    std::array<std::string, 3> _soundName_ar{"fx_weapon_ar_01", "fx_weapon_ar_02", "fx_weapon_ar_03"};
    std::array<std::string, 3> _soundName_smg{"fx_weapon_smg_01", "fx_weapon_smg_02", "fx_weapon_smg_03"};

    // Shots fired since the battle began (the trace reports them in summary).
    int32_t _iShotCount = 0;

private:
    // Raw pointers that own nothing. Entries from an earlier frame may point to enemies that no
    // longer exist, so refill the list before reading it.
    std::vector<Enemy*> _listTargetSearch;  // FindTarget's candidates, kept between frames

public:

    void Init(Player* player);
    void FireRaycast();
    void StartFire();
    void StopTargeting();
    void State_Target(platform::Transform* target);
    void State_NoTarget(int32_t eState);
    Enemy* FindTarget();
    std::vector<Enemy*> GetEnableEnemyList() const;
    // GetEnableEnemyList into `out` (cleared first), so a frame's search allocates nothing.
    void CollectEnableEnemies(std::vector<Enemy*>& out) const;
    void PlayerFire(const platform::Vector3& target, const platform::Vector3& firePos, Equip_WeaponBullet eBullet);
    void FireRelic(const platform::Vector3& target, const platform::Vector3& firePos, Equip_WeaponBullet eBullet);
    void FireBullet_Normal(const platform::Vector3& target, const platform::Vector3& firePos,
                           Equip_WeaponBullet eBullet, bool bAddBullet);
    void FireBullet_Forward(const platform::Vector3& target, const platform::Vector3& firePos,
                            Equip_WeaponBullet eBullet, int32_t iCount);
    void FireBullet_Diagonal(const platform::Vector3& target, const platform::Vector3& firePos,
                             Equip_WeaponBullet eBullet, int32_t iCount);
    void FireBullet_Side(const platform::Vector3& target, const platform::Vector3& firePos,
                         Equip_WeaponBullet eBullet, int32_t iCount);
    void FireBullet_Pairs(const platform::Vector3& target, Equip_WeaponBullet eBullet, int32_t iCount, float fAngle);
    void FireBullet_Revolve(const platform::Vector3& target, const platform::Vector3& firePos,
                            Equip_WeaponBullet eBullet, float fAngle, bool bAddBullet);
    void SetLockOnEffect(bool bEnable, const platform::Vector3& pos);
    void SetAmmos();
    void UseAmmos(int32_t iIndex, bool bReset);
    float GetPlayerFireRange() const;
    void SetFireRange();
    void SetFireRange(bool bDebuff);
    // Only stores the value; _fFireRange and the range ring are not touched by this call.
    void SetPlayerFireRange_Debuff(float f) { _fDebuffRange = f; }
    void SetPlayerFireCancle(bool b) { _bPlayerFireCancle = b; }
    float GetProjectileRange() const;
    float GetProjectileNuckback() const;
    float GetProjectileBulletSpeed() const;
    int32_t GetSkillAttack() const;
    Equip_Weapon GetWeaponType() const { return _eWeapon; }

    // The by-value Ref is copied into the coroutine frame, so the routine does not depend on a
    // this pointer or on the caller's variable. The same holds for the other two.
    static platform::Routine IEFire(platform::Ref<Player_Fire> self);
    static platform::Routine IEFire_SMG(platform::Ref<Player_Fire> self);
    static platform::Routine IEFire_ShotGun(platform::Ref<Player_Fire> self);

private:
    bool CanShoot() const;
    void FillShot(int32_t iAttack);
    // The callback is tested first, so a missing one means the relic is not held, and the battle
    // can run without relics.
    bool Relic(RelicTemper t) const { return _funcRelicCheck && _funcRelicCheck(t); }
    // A missing callback counts as zero, so a loop or a sum over the count adds nothing.
    int32_t RelicCount(RelicTemper t) const { return _funcRelicCount ? _funcRelicCount(t) : 0; }
    platform::Transform* Muzzle() const;
    Bullet_Player_Parent* TakeBullet(Equip_WeaponBullet eBullet);
    void Launch(Bullet_Player_Parent* b, const platform::Vector3& pos, const platform::Vector3& dir, bool bAddBullet);
    platform::Vector3 Turned(float fAngle) const;
    float RandomAngle() const;
};

}  // namespace qm
