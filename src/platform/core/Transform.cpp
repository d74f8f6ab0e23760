/*
 * Keeps each transform's local position, rotation and scale as the source, and caches the world
 * values derived from them through the parent chain. MarkStale flags those caches down the tree,
 * and the refresh methods recompute them on demand and clear their own flag. World-space setters
 * convert their argument into the parent's space and store a local value. Parent and child links
 * must agree in both directions, which SetParent and DetachChild see to.
 */
#include "platform/core/Transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.hpp"

namespace platform {

namespace {
// A zero divisor gives 0, which keeps infinities and NaN out of the tree when a scale is zero. The
// lost component cannot be recovered: under a parent with x scale 0, the local x becomes 0.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents, such as root and IsChildOf, run forever.
    if (parent == this || (parent && parent->IsChildOf(this))) return;
    // World values are read before the link changes, since afterwards they would be worked out
    // through the new parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Changed();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Divided per component: a world scale of 2 under a parent scale of 4 becomes a local 0.5.
        // Without worldPositionStays the local values are kept and the object moves with its new
        // parent's frame.
        localScale_ = parent_ ? SafeDivide(scale, parent_->lossyScale()) : scale;
    }
    owner_->OnParentChanged();
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each step takes the first child with the name, in sibling order, and never backtracks: with two
// children "a", the path "a/b" fails if only the second has a "b".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // cur is still this only when the path was empty, which counts as not found.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed before the clamp, so the upper limit is the number of other children: among three
    // siblings the last index is 2.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::RemoveWatcher(TransformWatcher* w) {
    // Walks the links themselves and not the nodes, so removing the head needs no special case. A
    // watcher that is not in the list is ignored.
    for (TransformWatcher** p = &watchers_; *p; p = &(*p)->nextWatcher_)
        if (*p == w) {
            *p = w->nextWatcher_;
            w->nextWatcher_ = nullptr;
            return;
        }
}

void Transform::MarkStale() {
    stale_ = kAll;
    ++poseVersion_;
    NotifyWatchers();
    // A child whose pose is already stale is skipped with its whole subtree, which was marked
    // along with it. Its watchers are therefore not told again until its pose has been refreshed.
    for (Transform* c : children_)
        if (!(c->stale_ & kPose)) c->MarkStale();
}

// The cached values are the ones the walk up the parents gives, in the same operations.
void Transform::RefreshPose() const {
    if (parent_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        worldScale_ = parent_->lossyScale() * localScale_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ &= static_cast<std::uint8_t>(~kPose);
}

void Transform::RefreshPosition() const {
    // The position itself does not use the pose, but MarkStale passes over a child whose kPose is
    // set. A position cached beside a stale pose would miss the next change and stay wrong.
    if (stale_ & kPose) RefreshPose();
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    stale_ &= static_cast<std::uint8_t>(~kPosition);
}

void Transform::SetPosition(const Vector3& p) { SetLocal(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation; normalizing keeps rounding errors from
    // building up over repeated turns.
    SetLocalRotationExact(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3& delta, bool selfSpace) {
    SetPosition(position() + (selfSpace ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& e, bool selfSpace) {
    Quaternion q = math::Euler(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (selfSpace)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, bool selfSpace) {
    if (selfSpace)
        SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
    else
        SetRotation(math::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back: with the pivot at (1,0,0), a position of
    // (3,0,0) and 180 degrees about y, it lands on (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (math::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset, repeated up to the root. InverseTransformPoint undoes
    // this in the opposite order, starting from the topmost parent.
    Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(InverseLocalRotation() * (p - localPosition_), localScale_);
}

// Like TransformPoint but without the offsets, so moving a transform does not change the result,
// while its scale does.
Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    return SafeDivide(InverseLocalRotation() * v, localScale_);
}

Matrix4 Transform::localToWorldMatrix() const {
    if (stale_ & kMatrix) {
        // Refreshed for the same reason as in RefreshPosition: a cached matrix beside a stale pose
        // would be skipped by MarkStale.
        if (stale_ & kPose) RefreshPose();
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        stale_ &= static_cast<std::uint8_t>(~kMatrix);
    }
    return worldMatrix_;
}

}  // namespace platform
