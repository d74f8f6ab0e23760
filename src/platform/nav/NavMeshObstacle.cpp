#include "platform/nav/NavMeshObstacle.hpp"

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshWorld.hpp"

namespace platform {

NavMeshObstacle::~NavMeshObstacle() {
    if (registeredIn_) registeredIn_->RemoveObstacle(this);
}

void NavMeshObstacle::OnEnable() {
    if (!registeredIn_) world().Get<NavMeshWorld>().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (registeredIn_) registeredIn_->RemoveObstacle(this);
}

// A changed shape or carving flag takes effect at once.
void NavMeshObstacle::Touch() {
    dirty_ = true;
    if (registeredIn_) registeredIn_->ObstacleChanged();
}

}  // namespace platform
