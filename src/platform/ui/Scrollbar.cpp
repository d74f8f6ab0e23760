/*
 * Holds a value from 0 to 1 and changes it by the pointer's movement, not its position, so a drag
 * can start anywhere on the bar.
 */
#include "platform/ui/Scrollbar.hpp"

#include <cmath>

#include "platform/ui/RectTransform.hpp"

namespace platform {

void Scrollbar::Set(float v, bool notify) {
    v = math::Clamp01(v);
    // With 5 steps, 0.3 becomes 1.2, rounds to 1 and is stored as 0.25.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Only the part of the track the handle leaves free counts: 200 pixels with size 0.2 leave
    // 160, so a drag of 40 adds 0.25.
    float track = (vertical ? r.height : r.width) * (1 - size_);
    if (track <= 0) return;
    float d = (vertical ? e.delta.y : e.delta.x) / track;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) d = -d;
    SetValue(value_ + d);
}

}  // namespace platform
