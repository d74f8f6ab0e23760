#pragma once
// An agent that walks its object over the navigation mesh. While enabled on an active object
// it sits on the mesh (placed at the nearest point to its object); each frame after Update
// the crowd steers it along its path, with avoidance of the other agents, and writes its
// position (and, turning at angularSpeed, its heading) to the transform. Moving the
// transform directly moves the agent with it, kept on the mesh.
#include "platform/core/Component.hpp"

namespace platform {

class NavMeshWorld;

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    // Plans a path to the nearest reachable point of `target` where the agent fits (its
    // radius clear of the walkable area's edges, NavMesh::SampleClearPosition), which
    // `destination()` then reads back at once. False when the agent is not on a mesh (the
    // destination then reads as that point, or `target` when there is no mesh).
    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    void ResetPath();
    // Moves the agent (and its object) to the nearest mesh point; clears the path.
    bool Warp(const Vector3& position);

    // Along the path to the destination; 0 without a path and once within 0.05 of the
    // destination. Within stoppingDistance the agent brakes to a halt.
    float remainingDistance() const { return remaining_; }
    // True from SetDestination until the crowd has planned the path.
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    bool isOnNavMesh() const;
    Vector3 velocity() const { return velocity_; }

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool v) { isStopped_ = v; }
    float speed() const { return speed_; }
    void SetSpeed(float v) { speed_ = v < 0 ? 0 : v; }
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float v) { angularSpeed_ = v; }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v) { acceleration_ = v < 0 ? 0 : v; }
    float radius() const { return radius_; }
    void SetRadius(float v) { radius_ = v < 0.01f ? 0.01f : v; }
    float height() const { return height_; }
    void SetHeight(float v) { height_ = v; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v < 0 ? 0 : v; }
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool v) { updatePosition_ = v; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    NavMeshWorld* registeredIn_ = nullptr;
    // Not active, the destination is worked out when it is read (a chaser sends one every
    // frame and rarely reads it), on the mesh as it was sent: the navigation works out the
    // ones waiting before its mesh changes.
    mutable NavMeshWorld* pendingIn_ = nullptr;
    Vector3 pendingTarget_{0, 0, 0};
    float pendingRadius_ = 0;
    int crowdIndex_ = -1;
    mutable Vector3 destination_{0, 0, 0};
    Vector3 lastWritten_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    float remaining_ = 0;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool arrived_ = false;

    bool isStopped_ = false;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
};

}  // namespace platform
