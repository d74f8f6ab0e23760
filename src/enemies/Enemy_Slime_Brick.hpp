#pragma once
// Enemy_Slime_Brick: moves like a block. Every move is one straight segment along a world axis
// (the transform moved directly, not the agent), its chase runs along the axis toward the
// player, it fires only along the world axes toward the player's side, and for a moment after
// its death its body blocks paths. _fDelayTime holds the distance still to go.
#include <array>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace platform {
class NavMeshObstacle;
}

namespace qm {

class Enemy_Slime_Brick : public Enemy_Slime_Pattern_Gather {
  public:
    platform::Transform* _transCheckNavi = nullptr;
    platform::Ref<platform::NavMeshObstacle> _navObs;
    static constexpr std::array<float, 4> _fRandomMove{0, 90, 180, 270};

    Enemy_Slime_Brick();

    void Init2() override;
    void SetState(EnemyState state) override;
    void CollisionWall() override;
    void SetMove(EnemyPatternType type) override;
    platform::Routine MOVE() override;
    void SetChase(EnemyPatternType type) override;
    platform::Routine CHASE() override;
    void Fire_Content(int iFire) override;
    void DeadSpecial() override;
    void InvokeDead() override;
    void UseObstacle();
    void DisableModel();

    // The heading of the axis chase toward a target at `yaw` degrees: floor(yaw / 90) * 90.
    static float ChaseHeading(float yaw);

  private:
    void StraightStep(float speed);
    void SetObstacle(bool on);
    void AgentOff();
};

}  // namespace qm
