/*
 * Tracks whether a control is pressed and selected; a press is taken only while interaction is
 * allowed, and asks the event system for the selection.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"

namespace platform {

bool Selectable::IsInteractable() const { return interactable_ && ui::GroupsAllowInteraction(gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    world().Get<EventSystem>().SetSelectedGameObject(gameObject());
}

// Clears without asking IsInteractable, so a control disabled while held does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

}  // namespace platform
