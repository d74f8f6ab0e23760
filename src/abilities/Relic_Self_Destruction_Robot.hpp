#pragma once
// Relic_Self_Destruction_Robot: a robot dropped next to the player that walks on the
// navigation mesh to an enemy, attacks it at a fixed tick until it dies, takes the nearest
// enemy next, and explodes (harmlessly) when its life runs out.
#include "abilities/Relic.hpp"

namespace platform {
class NavMeshAgent;
}

namespace qm {

class Relic_Self_Destruction_Robot : public Relic {
  public:
    platform::Ref<platform::NavMeshAgent> _nav;
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goEffect;
    platform::Ref<platform::GameObject> _goSpawnEffect;
    platform::Ref<platform::GameObject> _goFireEffect;
    platform::Ref<Enemy> _enemy;
    float _fOriSpeed = 0;
    float _fDurationTime = 0;
    bool _bAttack = false;

    Relic_Self_Destruction_Robot();
    void FireRelic(Enemy* enemy) override;
    void OnDisable() override;

    Enemy* FindEnemy();
    void DisableAction();
    void DisableAction2();
    platform::Routine IEFindEnemy();
    platform::Routine IEAttack(Enemy* enemy);

  private:
    // Where the agent was last sent: a path is asked for again only when the target moved.
    platform::Vector3 lastDestination_{0, 0, 0};
    platform::Ref<Enemy> destinationOf_;
};

}  // namespace qm
