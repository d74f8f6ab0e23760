/*
 * Moves the content's transform inside the viewport and keeps the linked bars in step with it.
 * Drags, position setters and layout changes seen in LateUpdate all end in Changed, which
 * remembers both rectangles, updates the bars and then notifies listeners. The remembered
 * rectangles keep LateUpdate from reporting a move twice, and updatingBars_ stops bars and content
 * from driving each other in a loop.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>

#include "platform/core/Transform.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace platform {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::scrollRange() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    return c->screenRect().size() - v->screenRect().size();
}

// Compares the low edges of the two rectangles. With the view's low edge at 100 and a range of
// 600, content starting at -500 gives 1 and content starting at 100 gives 0. Without a range there
// is nothing to divide by, and the result is the top or the left.
float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    float range = scrollRange()[axis];
    if (!c || !v || range <= 0) return axis == 1 ? 1.0f : 0.0f;
    return (v->screenRect().position()[axis] - c->screenRect().position()[axis]) / range;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    // The range depends on the content's size, so pending layout changes have to be applied first.
    LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    float range = scrollRange()[axis];
    if (range <= 0) return;
    if (movementType != MovementType::Unrestricted) value = math::Clamp01(value);
    // The inverse of Normalized: with the view at 100 and a range of 600, a value of 0.5 wants the
    // content's low edge at -200.
    float wantMin = v->screenRect().position()[axis] - value * range;
    Vector2 delta{0, 0};
    delta[axis] = wantMin - c->screenRect().position()[axis];
    if (delta[axis] == 0) return;
    MoveContent(delta);
    Changed();
}

// The axes move one after the other, so listeners can be called twice, the first time with the new
// x and the old y.
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

// Expects content to be set; callers check it. The shift is applied to the world position because
// the rectangles it comes from are in world space.
void ScrollRect::MoveContent(Vector2 d) {
    Transform* t = content->transform();
    Vector3 p = t->position();
    t->SetPosition({p.x + d.x, p.y + d.y, p.z});
}

void ScrollRect::Remember() {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    seenContent_ = c->screenRect();
    seenView_ = v->screenRect();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    if (c->screenRect() == seenContent_ && v->screenRect() == seenView_) return;
    Changed();
}

void ScrollRect::Changed() {
    Remember();
    // When a bar started the move the flag is already set, and neither bar is written to.
    if (!updatingBars_) {
        updatingBars_ = true;
        Vector2 range = scrollRange();
        RectTransform* v = View();
        RectTransform* c = content.get();
        for (int axis = 0; axis < 2; ++axis) {
            Scrollbar* bar = axis == 0 ? hbar_.get() : vbar_.get();
            // A bar on an axis that cannot scroll keeps its last size and value.
            if (!bar || range[axis] <= 0) continue;
            bar->SetSize(v->screenRect().size()[axis] / c->screenRect().size()[axis]);
            // This notifies the bar's listeners; the one added in Link sees the flag and returns.
            bar->SetValue(Normalized(axis));
        }
        updatingBars_ = false;
    }
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Link(Ref<Scrollbar>& slot, Scrollbar* s, int axis) {
    slot = s;
    if (!s) return;
    // The bar starts where the content is.
    if (content && View()) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(content.get());
        float range = scrollRange()[axis];
        if (range > 0) {
            s->SetSize(View()->screenRect().size()[axis] / content->screenRect().size()[axis]);
            // Silent, since linking a bar only copies the content's place and moves nothing.
            s->SetValueWithoutNotify(Normalized(axis));
        }
        Remember();
    }
    // The listener may be called after this object is gone, so it holds a Ref and tests it on each
    // call.
    Ref<ScrollRect> self(this);
    s->onValueChanged.AddListener(this, [self, axis](float value) {
        ScrollRect* r = self.get();
        if (!r || r->updatingBars_) return;
        Scrollbar* bar = axis == 0 ? r->hbar_.get() : r->vbar_.get();
        if (!bar) return;
        // Keeps Changed from writing a value back into the bar that is just reporting one.
        r->updatingBars_ = true;
        r->SetNormalized(axis, value);
        r->updatingBars_ = false;
    });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) { Link(hbar_, s, 0); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* s) { Link(vbar_, s, 1); }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    if (isActiveAndEnabled()) dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 d = e.delta;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (movementType != MovementType::Unrestricted) {
        // Keep the content covering the viewport: its low edge between view min - range and view min.
        Vector2 range = scrollRange();
        Rect cr = content->screenRect();
        Rect vr = View()->screenRect();
        for (int axis = 0; axis < 2; ++axis) {
            // Content that fits stays put on this axis. The check also keeps lo below hi, which
            // std::clamp requires.
            if (range[axis] <= 0) {
                d[axis] = 0;
                continue;
            }
            float lo = vr.position()[axis] - range[axis], hi = vr.position()[axis];
            // With lo -500 and hi 100, content at 80 dragged by 50 stops at 100, so the movement
            // becomes 20.
            float next = std::clamp(cr.position()[axis] + d[axis], lo, hi);
            d[axis] = next - cr.position()[axis];
        }
    }
    // Pulling against an edge moves nothing and so notifies nobody.
    if (d.x == 0 && d.y == 0) return;
    MoveContent(d);
    Changed();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace platform
