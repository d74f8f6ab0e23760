#pragma once
// Relic_Turret: a turret placed where a player bullet killed an enemy. It rises, turns its head
// to the nearest enemy it can see within its find distance and shoots it at the rhythm of its
// fire animation until its life runs out, then breaks and frees itself.
#include <cstdint>
#include <vector>

#include "abilities/Relic.hpp"

namespace platform {
class Animator;
}

namespace qm {

class AnimationFunction;

enum class TurretState : int32_t { APPEAR = 0, IDLE = 1, FIRE = 2, DEAD = 3 };

class Relic_Turret : public Relic {
  public:
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::GameObject> _transHead;  // the turning head's object
    platform::Ref<platform::GameObject> _goDeadEffect;
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goIndicator;
    platform::Ref<AnimationFunction> _animFunc;
    bool _myTransform = false;  // the one-time set-up is done
    platform::Ref<Enemy> _targetEnemy;
    TurretState _eCurrentState = TurretState::DEAD;
    float _fHeadY = 0;
    float _fFindDist = 0;
    float _fLifeTime = 0;
    int32_t _iLayer = 0;
    int32_t _iTargetIndex = -1;
    float _fCurrentDist = 0;
    float _fTargetDist = 0;

    Relic_Turret();
    void FireRelic(const platform::Vector3& position) override;
    void Stop() override;
    void Update() override;
    void OnDisable() override { CancelInvoke(); }

    void SetAnim(TurretState eState);
    void AppearFinish();
    Enemy* FindTarget();
    void CheckTarget();
    // The enemies in reach, in the enemy list's order; the list is kept between calls, so a
    // frame's search allocates nothing.
    const std::vector<Enemy*>& GetEnableEnemyList();
    void Fire();
    void Fire2();
    void DisableObj();
    bool IsDead() const { return _eCurrentState == TurretState::DEAD; }

  private:
    platform::Vector3 HeadPosition() const;
    std::vector<Enemy*> _listCandidates;
};

}  // namespace qm
