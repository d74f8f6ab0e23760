#pragma once
// Relic_Homing_Missile: a missile launched backwards and steeply upwards from the player that
// accelerates without limit, turns towards the nearest enemy and explodes on contact. It flies
// in the physics steps.
#include "abilities/Relic.hpp"

namespace qm {

class Relic_Homing_Missile : public Relic {
  public:
    platform::Ref<platform::GameObject> _goTrail;
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goEffect;
    float _fStartTime = 0.2f;
    float _fCurvePower = 0.3f;
    platform::Vector3 _vec3TargetPos{0, 0, 0};
    platform::Ref<Enemy> _enemy;
    bool _bTurn = false;
    float _fOriSpeed = 0;
    float _fCurrentSpeed = 0;
    float _fTime = 0;
    float _fDistance = 0;

    Relic_Homing_Missile();
    void FireRelic(Player* player) override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnDisable() override { CancelInvoke(); }

    Enemy* FindEnemy(platform::Transform* from);
    void DisableAction();
    void DisableObj();
    void DisableObj2();
    // Kept for the template's callers; nothing starts them.
    platform::Routine IEMove() { co_return; }
    platform::Routine IEDisable() { co_return; }

  private:
    void SteerAndMove(float dt);
};

}  // namespace qm
