/*
 * Turns six pointer callbacks into listener lists: each override picks the UiEvent of its type
 * through on() and invokes it with the event data it was given. The component implements all six
 * handler interfaces whether or not anything listens, so while it is active and enabled the
 * EventSystem's climb for a handler stops at its object, and handlers further up do not get the
 * event.
 */
#pragma once
// Binds pointer events of an object to listeners set by the scene (a full-screen touch area
// whose down, drag and up go to a joystick's methods).
#include <array>

#include "platform/core/Component.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

// Count stays last: its value sizes events_, and it is not a type to pass to on().
enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Count };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Event = UiEvent<PointerEventData&>;
    Event& on(EventTriggerType type) { return events_[static_cast<int>(type)]; }
    int AddListener(EventTriggerType type, Event::Listener fn) { return on(type).AddListener(std::move(fn)); }

    void OnPointerDown(PointerEventData& e) override { on(EventTriggerType::PointerDown).Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { on(EventTriggerType::PointerUp).Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { on(EventTriggerType::PointerClick).Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { on(EventTriggerType::BeginDrag).Invoke(e); }
    void OnDrag(PointerEventData& e) override { on(EventTriggerType::Drag).Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { on(EventTriggerType::EndDrag).Invoke(e); }

private:
    // Indexed by the enum's value.
    std::array<Event, static_cast<int>(EventTriggerType::Count)> events_;
};

}  // namespace platform
