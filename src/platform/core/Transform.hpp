#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
//
// The world pose (position, rotation, lossy scale, matrix) is cached: each accessor computes
// it as the walk up the parents always has, bit for bit, once per change. A write to a
// transform or a parent change marks it and the transforms below it stale, stopping at those
// already stale, so writes cost little however often they come. Not thread-safe (reads fill
// the cache).
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace platform {

class GameObject;
class Transform;

// Hears a transform's world pose may have changed (a write to it or an ancestor, a parent
// change) or its object's layer was set. A pose change is told when the pose was read since
// the last change, so a watcher that re-reads the pose after each call misses none.
class TransformWatcher {
public:
    virtual void TransformChanged() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless `worldPositionStays` is false. Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // The direct child of that name, or a descendant by a path "a/b/c".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(const Vector3& p) { SetLocal(localPosition_, p); }
    void SetLocalRotation(const Quaternion& q) { SetLocalRotationExact(glm::normalize(q)); }
    void SetLocalScale(const Vector3& s) { SetLocal(localScale_, s); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotationExact(math::Euler(e)); }

    Vector3 position() const {
        if (stale_ & kPosition) RefreshPosition();
        return worldPosition_;
    }
    Quaternion rotation() const {
        if (stale_ & kPose) RefreshPose();
        return worldRotation_;
    }
    Vector3 lossyScale() const {
        if (stale_ & kPose) RefreshPose();
        return worldScale_;
    }
    // Changes when the world pose may have changed: two equal values mean no write to this
    // transform or an ancestor, and no parent change, came between the two calls.
    std::uint32_t poseVersion() const {
        if (stale_ & kPose) RefreshPose();
        return poseVersion_;
    }
    // A watcher stays until removed (before it or the transform goes).
    void AddWatcher(TransformWatcher* w) {
        w->nextWatcher_ = watchers_;
        watchers_ = w;
    }
    void RemoveWatcher(TransformWatcher* w);
    void NotifyWatchers() const {
        for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->TransformChanged();
    }
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

    void Translate(const Vector3& delta, bool selfSpace = true);
    // Euler degrees, about the local axes (self space) or the world axes.
    void Rotate(const Vector3& eulerDegrees, bool selfSpace = true);
    void Rotate(const Vector3& axis, float degrees, bool selfSpace = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = math::kUp) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

private:
    friend class GameObject;
    friend class World;
    void DetachChild(Transform* child);

    // What of the cached world pose is out of date. Invariant: a transform whose kPose is
    // clear has every ancestor's kPose clear, and clearing any bit clears kPose first, so a
    // stale transform has only stale transforms below it.
    enum : std::uint8_t { kPose = 1, kPosition = 2, kMatrix = 4, kAll = 7 };
    // A value bit for bit equal to the stored one changes nothing cached, so the write leaves
    // the versions (this transform's and those below) alone. NaN never equals itself: such a
    // write always counts as a change.
    template <typename T>
    static bool Same(const T& a, const T& b) {
        return a == b && std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    template <typename T>
    void SetLocal(T& field, const T& value) {
        if (Same(field, value)) return;
        field = value;
        Changed();
    }
    void SetLocalRotationExact(const Quaternion& q) {
        if (Same(localRotation_, q)) return;
        localRotation_ = q;
        inverseStale_ = true;
        Changed();
    }
    // After a write to this transform's local pose or parent.
    void Changed() {
        if (!(stale_ & kPose)) MarkStale();
    }
    void MarkStale();
    void RefreshPose() const;      // rotation and scale
    void RefreshPosition() const;  // and the pose
    // The inverse of the local rotation, kept until the local rotation is written (points
    // are taken into local space many times a frame, by every SetPosition below a parent).
    const Quaternion& InverseLocalRotation() const {
        if (inverseStale_) {
            inverseLocalRotation_ = glm::inverse(localRotation_);
            inverseStale_ = false;
        }
        return inverseLocalRotation_;
    }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatcher* watchers_ = nullptr;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable std::uint8_t stale_ = kAll;
    mutable bool inverseStale_ = true;
    std::uint32_t poseVersion_ = 0;
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Matrix4 worldMatrix_{1.0f};
    mutable Quaternion inverseLocalRotation_{1, 0, 0, 0};
};

}  // namespace platform
