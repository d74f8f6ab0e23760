#pragma once
// Enemy_Object_AuraWard: a ward the aura giant builds around the player. An enemy without the
// pattern engine: an attack ward fires rotating even volleys, a buff ward gives every enemy
// attack-up. Wards are hit and killed like enemies but take no part in the room's counts.
//
// A ward dies once per build: a second death (a cascade after a hit, a forced death) finds the
// dead flag and does nothing, so no second unbuff, sound or destroy is scheduled.
#include <string>
#include <vector>

#include "enemies/Enemy.hpp"

namespace qm {

class Enemy_Object_AuraWard : public Enemy {
  public:
    // ---- set on the object template
    int _iType = 0;  // 0 attack ward; any other value buffs (only 1 removes the buff at death)
    platform::Ref<platform::GameObject> _goDeadEffect;
    platform::Ref<platform::GameObject> _goModel;
    std::string _bullet;  // the attack ward's projectile template
    // attack ward: [0] seconds between volleys, [1] turn per volley (degrees), [2] shots per volley;
    // buff ward: [0] the attack bonus ratio
    std::vector<float> _listValue;
    float _fDestroyDelayTime = 1;
    float _fHpRatio = 0.05f;
    std::string _strFireSound;

    Enemy_Object_AuraWard();

    void Init(int iSubType, std::shared_ptr<EnemyData> enemyData, Player* player, EnemyAction kill,
              EnemyAction returnPool) override;
    int GetAtDmg() const override;
    void Dead() override;

    void Fire();
    void FireStart();
    void Buff(EnemySpecialState eState, bool bDelete);
    void Fire(const platform::Vector3& dir);
    void Destroy();
    // A pending first volley or destroy belongs to the build that scheduled it.
    void OnDisable() override { CancelInvoke(); }

    bool IsWardDead() const { return _bDead; }
    bool IsModelShown() const;
    int VolleyCount() const { return _iVolley; }

  private:
    platform::Routine IEBuff(EnemySpecialState eState, bool bDelete);
    static platform::Routine IEFire(platform::Ref<Enemy_Object_AuraWard> self, int life);

    bool _bDead = false;
    int _iVolley = 0;
};

}  // namespace qm
