#pragma once
// Bullet_Enemy_Parent: an enemy projectile. One template composes it with at most one movement
// strategy, one end action or a list of them and an optional warning; the projectile wires
// them at launch, ends its body on a contact or at the end of its flight and plays its end
// actions there. Pooled: an inactive projectile is a free one.
#include <memory>
#include <string>
#include <vector>

#include "enemy_projectiles/EnemyBulletData.hpp"
#include "foundation/audio/SoundName.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class AudioSource;
}

namespace qm {

class Enemy;
class Bullet_Move;
class Bullet_Action;
class Bullet_Warning;

class Bullet_Enemy_Parent : public platform::Component {
public:
    // ---- set on the template
    int _iBulletNo = 0;
    platform::Ref<Bullet_Move> _scrBulletMove;
    platform::Ref<Bullet_Action> _scrBulletAction;
    std::vector<platform::Ref<Bullet_Action>> _listBulletAction;
    platform::Ref<Bullet_Warning> _scrWarning;
    platform::Ref<platform::GameObject> _goShape;
    platform::Ref<platform::GameObject> _goEffect;
    platform::Ref<platform::GameObject> _goFakeShadow;
    bool _bFollowParentEnemy = false;
    bool _bFollowParentEnemy_Pos = false;
    float _fObjDisableTime = 0;  // -1: contacts and the end of the flight do not end it
    float _fTargetRandomRange = 0;
    platform::Vector2 _vec2TargetRandomDis{0, 0};
    EnemyBulletData _bulletData;
    bool _bSoundWithDestroy = false;
    SoundNameFX _soundFX = SoundNameFX::fx_no_sound;
    std::string _strTemplate;  // the template it was made from (the registry sets it)

    // ---- state
    platform::Ref<Enemy> _enemy;
    platform::Transform* _transTarget = nullptr;
    platform::Transform* _myTransform = nullptr;
    int _iPower = 0;
    int _iFirePosIndex = 0;
    platform::Ref<platform::AudioSource> _audioSource;

    Bullet_Enemy_Parent();

    virtual void Init();
    virtual void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                         Enemy* owner, int power, float rotation, int fireIndex);
    virtual void SetInfoForParentBullet(const platform::Vector3& pos, const platform::Vector3& dir,
                                        const platform::Vector3& target, Enemy* owner, int power, float rotation,
                                        int fireIndex);
    virtual void SetWarning();
    virtual void SetWarning(const platform::Vector3& point);
    virtual void MoveStart();
    virtual void BulletActionPlay(const platform::Vector3& point);
    virtual void BulletActionPlay();
    virtual void PauseAction();
    virtual void ReplayAction();
    virtual int GetProjectileDmg() const { return _iPower; }
    virtual float GetBulletSpeed() const;
    virtual Enemy* GetEnemyData() const { return _enemy.get(); }
    virtual void DamageToPlayer();
    virtual void DisableAction();
    virtual void DisableActionWall();
    virtual void DisableObj();

    void SoundStopCheck();
    void SetParent(platform::Transform* parent);
    void StartScale();
    const EnemyBulletData& GetBulletData() const { return _bulletData; }
    const std::vector<std::shared_ptr<Debuffs>>& GetDebuffList() const { return _bulletData._listDebuffs; }
    platform::Transform* GetEnemyFireTrans() const;
    void DisableObj2();
    void DisableWarning();
    void CoerDisableObj();

    // A release drops what was pending from this use.
    void OnDisable() override { CancelInvoke(); }
    void OnDestroy() override;

protected:
    platform::Routine IEEnemyDeadCheck();
    platform::Routine IEFollowEnemy(platform::Transform* fire);
    platform::Routine IEScale();
    void Wire(const platform::Vector3& target);
    void AfterPlacement(int fireIndex);
    template <typename F>
    void ForActions(F f) const;
};

}  // namespace qm
