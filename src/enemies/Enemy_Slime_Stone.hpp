#pragma once
// Enemy_Slime_Stone: stone armour by script state (an ordinary stone during the attack state of
// its ATK01 entries, a boss stone always but after an ATK01 end), and a dead stone that blocks
// paths as a navigation obstacle for a moment and keeps its hit collider until deactivated.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace platform {
class NavMeshObstacle;
}

namespace qm {

class Enemy_Slime_Stone : public Enemy_Slime_Pattern_Gather {
  public:
    platform::Ref<platform::NavMeshObstacle> _navObs;

    Enemy_Slime_Stone();

    void Init2() override;
    void SetState(EnemyState state) override;
    void DeadSpecial() override;
    void InvokeDead() override;
    void UseObstacle();
    void DisableModel();

  protected:
    void SetObstacle(bool on);
    void AgentOff();
};

}  // namespace qm
