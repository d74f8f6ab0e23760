/*
 * Answers two questions of a raycast: whether a graphic takes pointers at all, and whether a given
 * point of it is left visible by the masks above. Both walk up the parents and tell components
 * apart by their pointerRole byte, which the static casts rely on. ReceivesPointers starts at the
 * graphic's own object, ShownAt at its parent.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

// One walk up for what ui::FindCanvas, ui::RaycasterAllows and ui::GroupsAllowRaycasts each
// look for (a drag asks this of every graphic under the pointer, every frame).
bool Graphic::ReceivesPointers() const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const Canvas* nearest = nullptr;
    bool raycasterFound = false, raycasterOn = true;
    bool groupsDone = false, groupsAllow = true;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const Canvas* canvas = nullptr;
        const GraphicRaycaster* raycaster = nullptr;
        for (const auto& c : t->gameObject()->components()) {
            Component* p = c.get();
            const std::uint8_t role = p->pointerRole();
            if (role == Component::kNoPointerRole || !p->alive()) continue;
            if (!canvas && role == Component::kCanvasRole) canvas = static_cast<const Canvas*>(p);
            if (!raycaster && !raycasterFound && role == Component::kRaycasterRole)
                raycaster = static_cast<const GraphicRaycaster*>(p);
            if (groupsDone || role != Component::kGroupRole) continue;
            // Groups in their order on the object, as far as one decides.
            if (const auto* g = static_cast<const CanvasGroup*>(p); g->enabled()) {
                // A group that ignores its parents ends the search with groupsAllow still true, so
                // a blocking group higher up has no effect. One that blocks decides first,
                // whatever its ignoreParentGroups says.
                if (!g->blocksRaycasts) {
                    groupsDone = true;
                    groupsAllow = false;
                } else if (g->ignoreParentGroups) {
                    groupsDone = true;
                }
            }
        }
        // A raycaster counts only on an object that also has a canvas; elsewhere it is passed over
        // here.
        if (!canvas) continue;
        if (!canvas->enabled()) return false;  // a disabled canvas on the way up hides it all
        if (!nearest) nearest = canvas;
        if (!raycasterFound && raycaster) {
            raycasterFound = true;
            raycasterOn = raycaster->enabled();
        }
    }
    // The nearest canvas alone decides the render mode; with no canvas above, nothing takes
    // pointers.
    if (!nearest || nearest->renderMode == RenderMode::WorldSpace) return false;
    return raycasterOn && groupsAllow;
}

bool Graphic::ShownAt(Vector2 p) const {
    // Starting at the parent keeps a mask from clipping a graphic on its own object.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components()) {
            const Component* m = c.get();
            if (m->pointerRole() != Component::kMaskRole || !m->alive() || !m->enabled()) continue;
            const auto* rt = t->gameObject()->GetComponent<RectTransform>();
            if (rt && !rt->ContainsScreenPoint(p)) return false;
        }
    return true;
}

}  // namespace platform
