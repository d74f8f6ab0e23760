#pragma once
// Relic_VoidSphere: a sphere that opens where a player bullet hit an enemy, ticks every enemy
// inside it for its live time, then collapses with an effect and frees itself.
#include "abilities/Relic.hpp"
#include "abilities/RelicZoneTicks.hpp"

namespace qm {

class Relic_VoidSphere : public Relic {
  public:
    platform::Ref<platform::GameObject> _goDisableEffect;
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::Collider> _col;
    RelicColliderList _listColEnemy;
    float _fInterval = 0;

    Relic_VoidSphere();
    void FireRelic(const platform::Vector3& position) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnDisable() override { CancelInvoke(); }

    void DisableModel();
    void DisableObj();
    platform::Routine IEFire(platform::Collider* col);
};

}  // namespace qm
