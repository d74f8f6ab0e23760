#pragma once
// Routes pointers to UI objects (a World module). A press goes to the topmost graphic under
// the pointer that is a raycast target (higher canvas order first, then later in the
// hierarchy, so later siblings are on top); the event climbs from that object to the first
// one with an active, enabled handler. Drag goes to the drag handler found at the press,
// release to what took the press, and a click follows when the release is over the same
// handler and no other object took the drag. Pointers arrive through the InputQueue.
#include <map>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/PointerEventData.hpp"

namespace platform {

class World;

class EventSystem {
public:
    explicit EventSystem(World& world);

    // Objects of the graphics under a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;

    void PointerDown(int pointerId, Vector2 position);
    void PointerDrag(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);

    // Pointers held now, in id order.
    struct Pointer {
        int id = 0;
        Vector2 position{0, 0};
        Vector2 delta{0, 0};
    };
    std::vector<Pointer> heldPointers() const;
    int touchCount() const;
    bool IsPointerDown(int pointerId) const;
    bool PointerWentDown(int pointerId) const;  // this frame
    bool PointerWentUp(int pointerId) const;    // this frame
    Vector2 lastPointerPosition() const { return lastPosition_; }
    // Whether a pointer is held over a UI graphic (any pointer when id < 0).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Clears the per-frame flags (the InputQueue calls it when a frame starts).
    void BeginFrame();

    // The first object from `go` up whose active, enabled components implement T.
    template <typename T>
    static GameObject* GetEventHandler(GameObject* go) {
        for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
            if (HasHandler<T>(go)) return go;
        return nullptr;
    }
    template <typename T>
    static bool HasHandler(const GameObject* go) {
        for (const auto& c : go->components())
            if (dynamic_cast<T*>(c.get()) && c->alive() && c->isActiveAndEnabled()) return true;
        return false;
    }

private:
    struct PointerState {
        bool down = false;
        bool wentDown = false;
        bool wentUp = false;
        PointerEventData data;
        Ref<GameObject> press, drag, hit;
    };
    template <typename T, typename F>
    bool Execute(GameObject* target, const char* what, F&& call);
    // The pressed pointer moved to `position` (layout rebuilt, delta and position updated);
    // null, with a debug line, when the pointer is not pressed.
    PointerState* MovePressed(int id, Vector2 position, const char* action);

    World* world_;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    Vector2 lastPosition_{0, 0};
};

}  // namespace platform
