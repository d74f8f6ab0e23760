#include "platform/ui/Graphic.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::ReceivesPointers() const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    Canvas* canvas = ui::FindCanvas(gameObject());
    if (!canvas || canvas->renderMode == RenderMode::WorldSpace) return false;
    return ui::RaycasterAllows(gameObject()) && ui::GroupsAllowRaycasts(gameObject());
}

}  // namespace platform
