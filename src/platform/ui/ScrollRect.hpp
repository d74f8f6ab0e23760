#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging or by a normalised
// position (0 bottom / left, 1 top / right). Linked scroll bars follow the content and move
// it. Nothing glides: a drag moves the content by the pointer's movement, kept in bounds
// unless the movement is unrestricted. Once a frame (LateUpdate) the content's layout is
// applied and, when the content or the viewport moved or changed size since the bars last
// followed it (children added, a layout grown), the bars are set to where the content now is,
// so a bar's value always tells the content's place.
#include "platform/core/Component.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UiEvent<Vector2> onValueChanged;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;

    void SetHorizontalScrollbar(Scrollbar* s);
    void SetVerticalScrollbar(Scrollbar* s);
    Scrollbar* horizontalScrollbar() const { return hbar_.get(); }
    Scrollbar* verticalScrollbar() const { return vbar_.get(); }

    // 1 when the content is not larger than the viewport (vertical), 0 (horizontal).
    float horizontalNormalizedPosition() const { return Normalized(0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    Vector2 normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    void SetNormalizedPosition(Vector2 v);
    // How far the content reaches beyond the viewport, in pixels.
    Vector2 scrollRange() const;
    void StopMovement() {}

    bool dragging() const { return dragging_; }
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    void MoveContent(Vector2 worldDelta);
    void Changed();
    void Link(Ref<Scrollbar>& slot, Scrollbar* s, int axis);

    // The content's and the viewport's rectangles when the bars last followed them.
    void Remember();

    Ref<Scrollbar> hbar_, vbar_;
    Rect seenContent_, seenView_;
    bool dragging_ = false;
    bool updatingBars_ = false;
};

}  // namespace platform
