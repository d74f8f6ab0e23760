#pragma once
// Pointer events and the handler interfaces components implement to receive them. A
// component that implements one of the interfaces receives the event when its object, or
// one of its children without a handler of its own, is the topmost graphic under the pointer.
#include "platform/core/Math.hpp"

namespace platform {

class GameObject;

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    int pointerId = 0;        // 0 is the first finger (and the mouse's main button)
    Vector2 position{0, 0};   // screen pixels, origin at the lower left
    Vector2 delta{0, 0};      // movement since the previous event of this pointer
    Vector2 pressPosition{0, 0};
    GameObject* pointerCurrentRaycast = nullptr;  // topmost graphic's object under the pointer
    GameObject* pointerPress = nullptr;           // what took the press
    GameObject* pointerDrag = nullptr;            // what takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release over the same handler, without a drag taken by another one.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};

}  // namespace platform
