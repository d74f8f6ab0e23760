#pragma once
// Relic_Fragment_Bullet_Child: a fragment of a split fragment bullet. It flies off in a random
// direction, pierces every enemy but the one its bullet touched, and hides at a wall.
#include "abilities/Relic.hpp"

namespace qm {

class Relic_Fragment_Bullet_Child : public Relic {
  public:
    platform::Ref<platform::Collider> _enemyTarget;  // never damaged by this fragment

    void FireRelic(const platform::Vector3& position) override;
    void FireRelic(platform::Collider* enemy) override;
    void OnTriggerEnter(platform::Collider* other) override;

    platform::Routine IEFire(platform::Vector3 direction, float speed);
};

}  // namespace qm
