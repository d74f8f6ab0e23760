#pragma once
// The base of the controls a player uses (buttons, toggles, sliders, fields, pickers). A
// control that is not interactable, or sits under a canvas group that is not, still takes
// the pointers that hit it but does nothing with them.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/PointerEventData.hpp"

namespace platform {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, and every canvas group above allows it.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;
    bool isPressed() const { return pressed_; }
    bool isSelected() const { return selected_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace platform
