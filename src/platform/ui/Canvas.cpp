/*
 * Sizes root canvases to the screen and answers which canvas, groups and raycaster govern an
 * object. Awake registers the canvas with the EventSystem and takes the first size; SyncToScreen
 * then resizes only on a change, until SetScreenSize turns following off. The queries in ui keep
 * no state: each climbs the parents afresh, so a moved or switched object is judged by its present
 * place.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/MemoCast.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

namespace {
// go->GetComponent<T>() by memoised casts: raycasts climb to the canvas of every graphic hit.
template <typename T>
T* First(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* t = detail::MemoCast<T>(c.get()); t && c->alive()) return t;
    return nullptr;
}
}  // namespace

void Canvas::Awake() {
    world().Get<EventSystem>().AddCanvas(this);
    SyncToScreen();
}

void Canvas::SyncToScreen() {
    if (!followsScreen_ || !isRootCanvas()) return;
    const Screen& screen = world().Get<Screen>();
    Vector2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    // A missing rectangle forces a resize even when the sizes match, as a 0 by 0 screen matches
    // the initial screenSize_.
    if (size != screenSize_ || !GetComponent<RectTransform>()) Resize(size.x, size.y);
}

RectTransform* Canvas::EnsureRect() {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

void Canvas::SetScreenSize(float width, float height) {
    followsScreen_ = false;
    Resize(width, height);
}

void Canvas::Resize(float width, float height) {
    screenSize_ = {width, height};
    // A nested canvas records the size but leaves its rectangle alone.
    if (!isRootCanvas()) return;
    RectTransform* rt = EnsureRect();
    // With both anchors at one point the size delta is the whole size. At 800 by 600 the centre
    // goes to (400, 300), which puts the lower left corner at (0, 0).
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({width, height});
    transform()->SetPosition({width * 0.5f, height * 0.5f, 0});
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (First<Canvas>(t->gameObject())) return false;
    return true;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // The climb ends at the first canvas that overrides sorting, this one included, or else at the
    // root canvas.
    for (Transform* t = transform()->parent(); t && !c->overrideSorting; t = t->parent())
        if (auto* up = First<Canvas>(t->gameObject())) c = up;
    return c;
}

namespace ui {

template <typename F>
static bool EachGroup(const GameObject* go, F&& f) {
    // When f returns false the climb ends with false. Disabled groups are passed over, and their
    // ignoreParentGroups with them.
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!f(*g)) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool GroupsAllowInteraction(const GameObject* go) {
    return EachGroup(go, [](const CanvasGroup& g) { return g.interactable; });
}

bool GroupsAllowRaycasts(const GameObject* go) {
    return EachGroup(go, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

float GroupAlpha(const GameObject* go) {
    float a = 1;
    EachGroup(go, [&](const CanvasGroup& g) {
        // Fades multiply: 0.5 within 0.5 gives 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

Canvas* FindCanvas(const GameObject* go) {
    Canvas* nearest = nullptr;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (auto* c = First<Canvas>(t->gameObject())) {
            // The climb goes on past the nearest canvas because a disabled one further up rules it
            // out as well.
            if (!c->enabled()) return nullptr;
            if (!nearest) nearest = c;
        }
    }
    return nearest;
}

bool RaycasterAllows(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* up = t->gameObject();
        // A raycaster on an object without a canvas does not count.
        if (!First<Canvas>(up)) continue;
        if (auto* r = First<GraphicRaycaster>(up)) return r->enabled();
    }
    return true;
}

}  // namespace ui
}  // namespace platform
