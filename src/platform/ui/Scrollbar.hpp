#pragma once
// A scroll position from 0 to 1 (in a vertical list 1 is the top), with the handle's share
// of the track as `size`. Dragging moves the value along the track.
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;
    Direction direction = Direction::BottomToTop;
    // Positions the value snaps to; 0 or 1 for none.
    int numberOfSteps = 0;

    float value() const { return value_; }
    // Clamped to [0, 1]; fires only when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s) { size_ = math::Clamp01(s); }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace platform
