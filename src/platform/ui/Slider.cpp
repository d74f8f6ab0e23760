/*
 * Turns the pointer's place along the slider into a fraction, the fraction into a value, and
 * passes it to Set, which limits it, stretches the fill and notifies listeners. Values set by code
 * take the same way through Set.
 */
#include "platform/ui/Slider.hpp"

#include <cmath>

#include "platform/ui/RectTransform.hpp"

namespace platform {

void Slider::Set(float v, bool notify) {
    // The limits are sorted because minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (RectTransform* fill = fillRect.get()) {
        float t = normalizedValue();
        bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
        bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        int axis = vertical ? 1 : 0;
        // Only one edge of the fill moves: at t 0.3 a reversed fill starts at 0.7, a forward one
        // ends at 0.3.
        if (reverse) amin[axis] = 1 - t;
        else amax[axis] = t;
        fill->SetAnchors(amin, amax);
    }
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const { return math::InverseLerp(minValue, maxValue, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(t)); }

void Slider::SetFromPointer(Vector2 p) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    float t = 0;
    switch (direction) {
        // A pointer at 150 on a slider 200 wide starting at 100 gives 0.25, or 0.75 when reversed.
        // Points beyond the ends are clamped later, in SetNormalizedValue.
        case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
        case SliderDirection::RightToLeft: t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0; break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base goes first, so the control is already pressed when value listeners run.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform
