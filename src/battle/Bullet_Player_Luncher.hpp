#pragma once
// The launcher's shell and its blast. The shell flies like a bullet and bursts on an enemy or a
// wall; the blast opens its area for one frame, hits every enemy in it once (sparing the one
// the shell hit directly) and stays visible for its effect time.
#include <string>

#include "battle/Bullet_Player_Parent.hpp"

namespace platform {
class SphereCollider;
}

namespace qm {

class Bullet_Cannon : public Bullet_Player_Parent {
public:
    std::string _sound;
    platform::Ref<platform::SphereCollider> _col;
    float _fEffectLoopTime = 0.5f;
    platform::Ref<platform::Collider> _hittedEnemy;
    bool _bInit = false;

    Bullet_Cannon();
    void Init() override;
    // Keeps the caller's record.
    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override { _playerBulletData = data; }
    void OnDisable() override { DisableObj(); }
    void OnTriggerEnter(platform::Collider* other) override;
    void InvokeAction();
    void InvokeAction2();
    void SetHittedEnemy(platform::Collider* col) { _hittedEnemy = col; }
};

class Bullet_Player_Luncher : public Bullet_Player_Parent {
public:
    platform::Ref<Bullet_Cannon> _cannon;
    platform::Ref<platform::GameObject> _goShape;
    platform::Ref<platform::Collider> _col;

    void Init() override;
    void OnEnable() override;
    void OnDisable() override { DisableObj(); }
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void Burst(platform::Collider* col);
};

}  // namespace qm
