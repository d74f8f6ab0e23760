#pragma once
// Relic_LaserFance: the laser fence. It rises 4 units in front of the player while a room is
// fought, ticks every enemy inside it while live, breaks with a burst after its live time and
// rises again in front of the player once its regrowth time of fought room time has passed.
#include "abilities/Relic.hpp"
#include "abilities/RelicZoneTicks.hpp"

namespace platform {
class Animator;
}

namespace qm {

class Relic_LaserFance : public Relic {
  public:
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goBoomEffect;
    platform::Ref<platform::Collider> _col;
    RelicColliderList _listColEnemy;
    platform::Ref<platform::GameObject> _transPlayer;  // the player's object, for its transform
    float _fDmgInterval = 0;
    // The rise clip: its event calls EnableCol once the fence is up (template data).
    platform::Ref<platform::Animator> _anim;

    Relic_LaserFance();
    void FireRelic(platform::Transform* player) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnDisable() override { CancelInvoke(); }

    void EnableObj();
    void EnableCol();
    void DisableModel();
    platform::Routine IEWaitStart();
    platform::Routine IERegenTime();
    platform::Routine IEFire(platform::Collider* col);

    bool IsLive() const;
    static bool IsRoomFought();
};

}  // namespace qm
