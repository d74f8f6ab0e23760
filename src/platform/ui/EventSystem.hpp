#pragma once
// Routes pointers to UI objects (a World module). A press goes to the topmost graphic under
// the pointer that is a raycast target (higher canvas order first, then later in the
// hierarchy, so later siblings are on top); the event climbs from that object to the first
// one with an active, enabled handler. Drag goes to the drag handler found at the press,
// release to what took the press, and a click follows when the release is over the same
// handler and no other object took the drag. Pointers arrive through the InputQueue.
//
// Only graphics under a canvas take pointers, so raycasts walk the UI below the root canvases
// (canvases sign up here as they wake), in hierarchy order, never the rest of the world.
//
// A press and a release rebuild the layouts and test every graphic. A drag does neither: it
// keeps the layout of the press, and finds what is under the pointer (pointerCurrentRaycast)
// among the graphics that the press found over that part of the screen, checked where they
// are now, so its cost follows what lies under the pointer's path, not the whole UI.
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/MemoCast.hpp"
#include "platform/ui/PointerEventData.hpp"

namespace platform {

class Canvas;
class World;

class EventSystem {
public:
    explicit EventSystem(World& world);

    // Objects of the graphics under a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;

    // True when an object took the press (a press, click or drag handler under it).
    bool PointerDown(int pointerId, Vector2 position);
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

    // A canvas woke (Canvas::Awake): raycasts look under it from now on.
    void AddCanvas(Canvas* canvas);
    // Every active object under the root canvases, in hierarchy order (scene by scene, as a
    // walk of the whole world meets them); the root canvases that are scene roots first get
    // `root`.
    void ForEachActiveUiObject(const std::function<void(Canvas&)>& root,
                               const std::function<void(GameObject*)>& fn) const;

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
            if (detail::MemoCast<T>(c.get()) && c->alive() && c->isActiveAndEnabled()) return true;
        return false;
    }

private:
    std::deque<std::vector<Ref<Component>>> receivers_;  // Execute's, by nesting level (stable)
    size_t executeDepth_ = 0;
    struct PointerState {
        bool down = false;
        bool wentDown = false;
        bool wentUp = false;
        PointerEventData data;
        Ref<GameObject> press, drag, hit;
    };
    template <typename T, typename F>
    bool Execute(GameObject* target, const char* what, F&& call);
    // The pressed pointer moved to `position` (delta and position updated, the layout rebuilt
    // when asked); null, with a debug line, when the pointer is not pressed.
    PointerState* MovePressed(int id, Vector2 position, const char* action, bool rebuild);

    // The graphics that take pointers, topmost first, filed by the screen cells they cover.
    struct Candidate {
        Ref<GameObject> object;
        Ref<Component> graphic;
    };
    static constexpr int kCells = 16;
    // Calls fn(object, index) for every active object under the root canvases, in the order
    // (and with the rank) a walk of the whole world meets them.
    template <typename F>
    void ForEachUiObject(F&& fn) const;
    void FileGraphics();
    int CellOf(Vector2 p) const;
    GameObject* RaycastFiled(Vector2 p) const;

    World* world_;
    mutable std::vector<Ref<Canvas>> canvases_;  // every canvas that woke, while it lives
    std::vector<Candidate> candidates_;
    std::vector<std::vector<int>> cells_;
    Vector2 cellSize_{1, 1};
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    Vector2 lastPosition_{0, 0};
};

}  // namespace platform
