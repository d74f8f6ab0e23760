#pragma once
// A button: a click on an active, interactable button calls its listeners in order.
#include <functional>

#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    int AddListener(std::function<void()> fn) { return onClick.AddListener(std::move(fn)); }
    // A listener bound with an int argument (a language button passing its index).
    int AddListener(std::function<void(int)> fn, int arg) {
        return onClick.AddListener([fn = std::move(fn), arg] { fn(arg); });
    }

    // What a click does; nothing on an inactive or non-interactable button.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    int clickCount() const { return clicks_; }

private:
    int clicks_ = 0;
};

}  // namespace platform
