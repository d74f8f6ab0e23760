#include "platform/nav/NavMeshAgent.hpp"

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshWorld.hpp"

namespace platform {

NavMeshAgent::~NavMeshAgent() {
    if (registeredIn_) registeredIn_->RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
    if (!registeredIn_) world().Get<NavMeshWorld>().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (registeredIn_) registeredIn_->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!registeredIn_) {
        // Not active: the nearest mesh point still reads back, as a query would give it.
        NavMeshHit hit;
        destination_ =
            world().Get<NavMeshWorld>().SampleClearPosition(target, radius_, hit, 1000.0f) ? hit.position : target;
        return false;
    }
    return registeredIn_->SetDestination(this, target);
}

void NavMeshAgent::ResetPath() {
    if (registeredIn_) registeredIn_->ResetPath(this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!registeredIn_) {
        transform()->SetPosition(position);
        return false;
    }
    return registeredIn_->Warp(this, position);
}

bool NavMeshAgent::isOnNavMesh() const { return registeredIn_ && registeredIn_->IsOnMesh(this); }

}  // namespace platform
