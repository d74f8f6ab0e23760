/*
 * A pointer click runs Press, which counts the click before calling the listeners.
 */
#include "platform/ui/Button.hpp"

namespace platform {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ++clicks_;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace platform
