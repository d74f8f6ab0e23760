/*
 * Passes an agent's calls to the navigation world it is registered in. An enabled agent is
 * registered and plans at once; a disabled one only queues its target, and destination() works out
 * the point when it is read.
 */
#include "platform/nav/NavMeshAgent.hpp"

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshWorld.hpp"

namespace platform {

NavMeshAgent::~NavMeshAgent() {
    // The navigation world holds plain pointers to agents, so both lists must let go of this one.
    if (pendingIn_) pendingIn_->DropPending(this);
    if (registeredIn_) registeredIn_->RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
    // A target sent while disabled is dropped here, not walked to.
    if (pendingIn_) pendingIn_->DropPending(this);
    if (!registeredIn_) world().Get<NavMeshWorld>().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (registeredIn_) registeredIn_->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!registeredIn_) {
        // Not active: the nearest mesh point still reads back, as a query would give it.
        pendingTarget_ = target;
        // The radius is captured with the target, so a later SetRadius does not alter the waiting
        // answer.
        pendingRadius_ = radius_;
        if (!pendingIn_) world().Get<NavMeshWorld>().AddPending(this);
        return false;
    }
    if (pendingIn_) pendingIn_->DropPending(this);
    return registeredIn_->SetDestination(this, target);
}

Vector3 NavMeshAgent::destination() const {
    if (pendingIn_) pendingIn_->ResolvePending(this);
    return destination_;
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
