#pragma once
// Effect: base of the battle's status and acquire visuals, which follow a target.
// Effect_State: a status visual on an enemy, ended with a one-second "disable" animation.
// Effect_Acquire_Relic: the single relic-acquired or heal effect played at the player.
#include <cstdint>

#include "battle/Equip_Weapon.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

class Effect : public platform::Component {
public:
    int32_t _iEffectNo = 0;
    platform::Ref<platform::GameObject> _transTarget;

    virtual void SetTarget(platform::Transform* target) { _transTarget = target ? target->gameObject() : nullptr; }
    virtual void DisableAnim() {}
};

class Effect_State : public Effect {
public:
    static constexpr float kDisableTime = 1.0f;
    platform::Ref<platform::Animator> _anim;

    Effect_State();
    void SetTarget(platform::Transform* target) override;
    void Update() override;
    void DisableAnim() override;
    void DisableObj();
    void OnDestroy() override { CancelInvoke(); }
};

class Effect_Acquire_Relic : public Effect {
public:
    platform::Vector3 _vec3OriPos{0, 0, 0};

    void Start() override { gameObject()->SetActive(false); }
    void Play(platform::Transform* target);
    void ReturnOriPos();
    void Update() override;
};

// The weapon's muzzle flash, with its optional side flashes.
class Effect_Player_Fire : public platform::Component {
public:
    Equip_Weapon _eWeapon{};
    platform::Ref<platform::GameObject> _goSubEffect_1, _goSubEffect_2;

    void Init(platform::Transform* parent);
    void EnableEffect(bool bFlash1, bool bFlash2);
};

// The revive effect: shown on the player for the skill's invincible time.
class Effect_Revive : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goEffect;

    void OnEnable() override;

private:
    static platform::Routine IEShow(platform::Ref<Effect_Revive> self);
};

}  // namespace qm
