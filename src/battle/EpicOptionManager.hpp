#pragma once
// EpicOptionManager: the battle modifiers that the equipped items' epic options carry,
// collected once per battle from the option table (an item carries the options of its own
// class and every lower class of its group), and the boss-kill heal.
#include <cstdint>

#include "platform/core/Component.hpp"

namespace qm {

class EpicOptionManager : public platform::Component {
  public:
    static inline platform::Ref<EpicOptionManager> _this;

    float _fFirstDamage = 0;
    float _fFireSmgDamageUp = 0;
    int32_t _fFireSmgDamageUpCount = 0;
    bool _bShotgunReloadCancle = false;
    float _fBombRange = 0;
    int32_t _iSniperPenetrateCount = 2;
    float _fCollisionIgnoreChance_Body = 0;
    float _fDamageReflection_Body = 0;
    float _fCollisionStunTime_Body = 0;
    float _fCollisiontStunTime_Projectile = 0;
    float _fHealStageUp = 0;
    float _fCollisionIgnoreChance_Projectile = 0;
    float _fDamageReflection_Projectile = 0;
    float _fNuckback = 0;
    float _fBulletSpeed = 0;
    float _fCriticalDmg = 0;
    float _fMoveSpeed = 0;
    float _fHealBossKill = 0;
    float _fRangeUp = 0;
    float _fLauncherBoomDmgUp = 0;

    void Awake() override { _this = this; }
    void OnDestroy() override;

    // Collects the options of the loadout; once per battle, right after the loadout is built.
    void Init() { OptionCheck(); }

    float FirstDamage() const { return _fFirstDamage; }
    float FireSmgDamageUp() const { return _fFireSmgDamageUp; }
    int32_t FireSmgDamageUpCount() const { return _fFireSmgDamageUpCount; }
    bool IsShotgunReloadCancle() const { return _bShotgunReloadCancle; }
    float BombRange() const { return _fBombRange; }
    int32_t SniperPenetrateCount() const { return _iSniperPenetrateCount; }
    float DamageReflection_Body() const { return _fDamageReflection_Body; }
    float CollisionStunTime_Body() const { return _fCollisionStunTime_Body; }
    float CollisionStunTime_Projectile() const { return _fCollisiontStunTime_Projectile; }
    float HealStageUp() const { return _fHealStageUp; }
    float DamageReflection_Projectile() const { return _fDamageReflection_Projectile; }
    float Nuckback() const { return _fNuckback; }
    float BulletSpeed() const { return _fBulletSpeed; }
    float CriticalDmg() const { return _fCriticalDmg; }
    float MoveSpeed() const { return _fMoveSpeed; }
    float HealBossKill() const { return _fHealBossKill; }
    float RangeUp() const { return _fRangeUp; }
    float LauncherBoomDmgUp() const { return _fLauncherBoomDmgUp; }

    // A fresh draw at every reading: true with the ignore chance.
    bool IsCollisionIgnore_Body() const;
    bool IsCollisionIgnore_Projectile() const;

    // The boss-kill heal; the enemy manager calls it once per boss it counts as killed.
    void EpicOptionFunc();

  private:
    void OptionCheck();
};

}  // namespace qm
