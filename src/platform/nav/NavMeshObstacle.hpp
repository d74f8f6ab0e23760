#pragma once
// A navigation obstacle. While enabled on an active object with `carving` on, it cuts its
// volume out of the mesh (the tiles it touches are rebuilt at once, and agents re-plan);
// a changed shape re-cuts it at once, moving it more than `carvingMoveThreshold` at the next
// navigation update. Without carving it changes no path. Only the part of the volume that
// reaches the floor (within the agents' climb) cuts it.
#include "platform/core/Component.hpp"

namespace platform {

class NavMeshWorld;

enum class NavMeshObstacleShape { Box, Capsule };

class NavMeshObstacle : public Component {
public:
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape s) { shape_ = s; Touch(); }
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; Touch(); }
    Vector3 size() const { return size_; }  // box, full edge lengths
    void SetSize(const Vector3& s) { size_ = s; Touch(); }
    float radius() const { return radius_; }  // capsule: an upright cylinder
    void SetRadius(float r) { radius_ = r; Touch(); }
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; Touch(); }
    bool carving() const { return carving_; }
    void SetCarving(bool c) { carving_ = c; Touch(); }
    float carvingMoveThreshold() const { return moveThreshold_; }
    void SetCarvingMoveThreshold(float t) { moveThreshold_ = t; }

    // Whether the obstacle is cut into the mesh now.
    bool isCarved() const { return carved_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    void Touch();
    NavMeshWorld* registeredIn_ = nullptr;
    unsigned int ref_ = 0;
    bool carved_ = false;
    bool dirty_ = true;
    Vector3 carvedAt_{0, 0, 0};
    Quaternion carvedRotation_{1, 0, 0, 0};

    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool carving_ = true;
    float moveThreshold_ = 0.1f;
};

}  // namespace platform
