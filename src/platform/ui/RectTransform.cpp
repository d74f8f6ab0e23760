/*
 * Works out a rectangle from its anchors, pivot and size delta and from the parent's rectangle,
 * afresh on each call, so a change in a parent shows at once and nothing needs invalidating. The
 * position is not stored here: the anchored position is the Transform's local position less a
 * reference point that depends on the anchors and the pivot. A setter that moves this point
 * therefore reads the anchored position first and writes it back afterwards.
 */
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/MemoCast.hpp"

namespace platform {

namespace {
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
}  // namespace

RectTransform* RectTransform::Of(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* rt = detail::MemoCast<RectTransform>(c.get()); rt && c->alive()) return rt;
    return nullptr;
}

// Recurses through rect() up to the root, or to the first parent without a live RectTransform,
// which counts as an empty rectangle.
Rect RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    if (auto* pr = Of(p->gameObject())) return pr->rect();
    return {};
}

// The anchors claim a share of the parent and the size delta is added to it. In a parent 800 wide,
// anchors 0 to 1 with a delta of -20 give 780, and a pivot of 0.5 puts x at -390. Equal anchors
// leave the delta as the size.
Rect RectTransform::rect() const {
    Rect pr = parentRect();
    Vector2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = parentRect();
    return pr.position() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vector2 RectTransform::anchoredPosition() const { return XY(transform()->localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 local = AnchorReference() + p;
    Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({local.x, local.y, lp.z});
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                              Vector2 anchoredPosition) {
    // The anchored position set last decides the local position alone: the ones the other
    // setters keep on the way are overwritten.
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must be read before the anchors change, as the reference point moves with them.
    Vector2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(Vector2 v) {
    Vector2 keep = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(keep);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (Vector2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

// Solves rect() for the delta: 300 wide in a parent 800 wide with anchors 0 to 1 stores -500. The
// pivot stays where it is, so the edges move around it.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = parentRect();
    Vector2 span = pr.size() * (anchorMax_ - anchorMin_);
    sizeDelta_[axis] = size - span[axis];
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // A rotated object can have its extremes at any corner, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Tests in local space, so a rotated rectangle is matched by its true shape and not by its
// screenRect() bounds.
bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    const Transform* t = transform();
    Vector3 local = t->InverseTransformPoint({p.x, p.y, t->position().z});
    return rect().Contains(XY(local));
}

}  // namespace platform
