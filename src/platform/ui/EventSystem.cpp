/*
 * Turns pointer positions into events on UI objects. PointerDown files the graphics that take
 * pointers into a grid of screen cells, finds the topmost one under the point and remembers which
 * objects own the press and the drag; PointerDrag and PointerUp then send their events to those
 * remembered objects. Handlers are reached through Execute, which allows for objects dying and
 * events nesting meanwhile. Pointer states live in pointers_ from the press until the BeginFrame
 * after the release, so the went-down and went-up answers hold for the rest of the frame.
 */
#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

EventSystem::EventSystem(World& world) : world_(&world) {}

// [SECTION] raycasts

void EventSystem::AddCanvas(Canvas* canvas) {
    if (canvas) canvases_.push_back(Ref<Canvas>::EveryLife(canvas));
}

namespace {

// An inactive object's children are inactive too: the walk leaves them out.
void WalkActive(GameObject* go, int& index, const auto& fn) {
    // Numbers are given parent first, then children in order, so a higher number means further in
    // front. An inactive object uses up a number itself, but its children do not.
    ++index;
    if (!go->activeInHierarchy()) return;
    fn(go, index);
    for (Transform* c : go->transform()->children()) WalkActive(c->gameObject(), index, fn);
}

}  // namespace

void EventSystem::ForEachActiveUiObject(const std::function<void(Canvas&)>& root,
                                        const std::function<void(GameObject*)>& fn) const {
    // Dead canvases are dropped here, so the loop below can use each reference without a null
    // check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // The root callback gets parentless canvases even when they are inactive, and gets them all
    // before fn sees its first object.
    if (root)
        for (const Ref<Canvas>& ref : canvases_)
            if (Canvas* canvas = ref.get(); !canvas->transform()->parent()) root(*canvas);
    ForEachUiObject([&](GameObject* go, int) { fn(go); });
}

template <typename F>
void EventSystem::ForEachUiObject(F&& fn) const {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // The root canvases up now, each with its place in a walk of the world: its scene, its
    // top object among the scene's roots, then the child index at each level down to it.
    struct Root {
        // Built from the bottom up and then reversed. The second child of the third root in the
        // first scene gathers 1, 2, 0 and ends as {0, 2, 1}, so comparing two places element by
        // element gives walk order.
        std::vector<int> place;
        GameObject* go;
    };
    std::vector<Root> roots;
    std::vector<Scene*> scenes;
    std::vector<std::vector<GameObject*>> sceneRoots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        GameObject* go = canvas->gameObject();
        // A nested canvas is reached by the walk from its root canvas; listing it too would visit
        // its objects twice.
        if (!go->activeInHierarchy() || !canvas->isRootCanvas()) continue;
        Root root{{}, go};
        const Transform* t = go->transform();
        for (; t->parent(); t = t->parent()) root.place.push_back(t->GetSiblingIndex());
        // Fetched at the first root canvas that needs it and shared by the later ones in this
        // call.
        if (scenes.empty()) {
            scenes = world_->scenes().AllScenes();
            sceneRoots.resize(scenes.size());
        }
        const GameObject* top = t->gameObject();
        const auto scene = std::find(scenes.begin(), scenes.end(), top->scene());
        if (scene == scenes.end()) continue;  // not in a loaded scene: no walk meets it
        const auto at = static_cast<size_t>(scene - scenes.begin());
        // The scene's roots (GetRootGameObjects), from the world's list of roots.
        if (sceneRoots[at].empty())
            for (GameObject* r : world_->rootObjects())
                if (r->scene() == scenes[at]) sceneRoots[at].push_back(r);
        const auto& tops = sceneRoots[at];
        const auto rank = std::find(tops.begin(), tops.end(), top);
        if (rank == tops.end()) continue;
        root.place.push_back(static_cast<int>(rank - tops.begin()));
        root.place.push_back(static_cast<int>(at));
        std::reverse(root.place.begin(), root.place.end());
        roots.push_back(std::move(root));
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.place < b.place; });
    // Ranks only compare: objects outside the canvases would fall between the roots' subtrees.
    int index = 0;
    // One counter runs through all the roots, so objects under a later root rank in front of those
    // under an earlier one.
    for (const Root& root : roots) WalkActive(root.go, index, fn);
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const {
    struct Hit {
        GameObject* go;
        int order;
        int index;
    };
    std::vector<Hit> hits;
    ForEachUiObject([&](GameObject* go, int index) {
        for (const auto& c : go->components()) {
            auto* g = detail::MemoCast<Graphic>(c.get());
            // A graphic that takes no pointers (most texts) is refused before its point test,
            // as ReceivesPointers would refuse it after.
            if (!g || !g->alive() || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            RectTransform* rt = g->rectTransform();
            // The plain rectangle test comes first, so a graphic away from the point skips the
            // further checks.
            if (!rt || !rt->ContainsScreenPoint(p) || !g->ShownAt(p) || !g->ReceivesPointers()) continue;
            hits.push_back({go, ui::FindCanvas(go)->sortingCanvas()->sortingOrder, index});
            // One hit is enough: an object with several graphics is listed once.
            break;
        }
    });
    // Topmost first: sorting order decides, then the walk number. Order 5 with number 2 comes
    // before order 0 with number 40; at equal order number 40 comes before number 2.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.index > b.index;
    });
    std::vector<GameObject*> out;
    for (const Hit& h : hits) out.push_back(h.go);
    return out;
}

GameObject* EventSystem::Raycast(Vector2 p) const {
    auto all = RaycastAll(p);
    return all.empty() ? nullptr : all.front();
}

// Files every graphic that takes pointers now under the screen cells its rectangle covers,
// in the order RaycastAll ranks them; a rectangle past the screen's edge counts in the edge
// cells, as does a point past it.
void EventSystem::FileGraphics() {
    struct Hit {
        GameObject* go;
        Graphic* g;
        int order;
        int index;
    };
    // Holds what takes pointers anywhere on screen; the point is left to RaycastFiled.
    std::vector<Hit> all;
    ForEachUiObject([&](GameObject* go, int index) {
        for (const auto& c : go->components())
            if (auto* g = detail::MemoCast<Graphic>(c.get()); g && g->alive() && g->ReceivesPointers() && g->rectTransform())
                all.push_back({go, g, ui::FindCanvas(go)->sortingCanvas()->sortingOrder, index});
    });
    // This ranking must match the one in RaycastAll, or the two lookups would name different
    // objects for the same point.
    std::stable_sort(all.begin(), all.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.index > b.index;
    });
    const Screen& screen = world_->Get<Screen>();
    // A cell is at least one pixel each way, so a screen of size zero does not lead to a division
    // by zero.
    cellSize_ = {std::max(1.0f, static_cast<float>(screen.width()) / kCells),
                 std::max(1.0f, static_cast<float>(screen.height()) / kCells)};
    cells_.resize(kCells * kCells);
    // Cells hold indices into candidates_, so both are emptied together. The inner vectors are
    // cleared, not replaced, which keeps their memory for the next press.
    for (auto& cell : cells_) cell.clear();
    candidates_.clear();
    auto clampCell = [](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, kCells - 1); };
    for (const Hit& h : all) {
        Rect r = h.g->rectTransform()->screenRect();
        const int at = static_cast<int>(candidates_.size());
        candidates_.push_back({h.go, h.g});
        // With cells 100 pixels wide, a rectangle from x 250 to 420 covers columns 2 to 4. One
        // wholly left of the screen lands in column 0.
        const int x0 = clampCell(r.xMin() / cellSize_.x), x1 = clampCell(r.xMax() / cellSize_.x);
        const int y0 = clampCell(r.yMin() / cellSize_.y), y1 = clampCell(r.yMax() / cellSize_.y);
        // Candidates are added in ranked order, so each cell's list also runs from topmost to
        // lowest and the first match in it is the answer.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y * kCells + x)].push_back(at);
    }
}

// The clamping and the row-by-row numbering must equal those in FileGraphics; otherwise a point
// would look in a cell its graphic was not filed under.
int EventSystem::CellOf(Vector2 p) const {
    auto clampCell = [](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, kCells - 1); };
    return clampCell(p.y / cellSize_.y) * kCells + clampCell(p.x / cellSize_.x);
}

GameObject* EventSystem::RaycastFiled(Vector2 p) const {
    // Nothing has been filed yet, so the full walk answers.
    if (cells_.empty()) return Raycast(p);
    // The grid dates from the last filing: a graphic that appeared or moved into other cells since
    // then is not found here. Those that are listed are tested against their present state.
    for (int at : cells_[static_cast<size_t>(CellOf(p))]) {
        const Candidate& c = candidates_[static_cast<size_t>(at)];
        GameObject* go = c.object.get();
        // The cast holds because FileGraphics files nothing but graphics here.
        auto* g = static_cast<Graphic*>(c.graphic.get());
        if (!go || !g || !go->activeInHierarchy()) continue;
        // The cheaper test first: the point, then whether it takes pointers now.
        if (RectTransform* rt = g->rectTransform();
            rt && rt->ContainsScreenPoint(p) && g->ShownAt(p) && g->ReceivesPointers())
            return go;
    }
    return nullptr;
}

// [SECTION] routing

template <typename T, typename F>
bool EventSystem::Execute(GameObject* target, const char* what, F&& call) {
    if (!target) return false;
    // A handler may destroy the target; this reference tells the loop below to stop calling its
    // remaining components.
    Ref<GameObject> keep(target);
    bool handled = false;
    // A handler may send another event: each nesting level has its list, kept between events.
    if (receivers_.size() <= executeDepth_) receivers_.emplace_back();
    std::vector<Ref<Component>>& receivers = receivers_[executeDepth_++];
    receivers.clear();
    // Gives the level back on every way out, an exception included; a depth left too high would
    // make later events use ever deeper lists.
    struct Leave {
        std::vector<Ref<Component>>& list;
        size_t& depth;
        ~Leave() {
            list.clear();
            --depth;
        }
    } leave{receivers, executeDepth_};
    // Receivers are gathered before the first call, since a handler may add or remove components
    // and upset a loop over the live list.
    for (const auto& c : target->components())
        if (detail::MemoCast<T>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        // Checked just before each call, because an earlier receiver may have destroyed or
        // disabled this one.
        if (!c || !keep || !c->isActiveAndEnabled()) continue;
        world_->SafeCall(c, what, [&] { call(*detail::MemoCast<T>(c)); });
        handled = true;
    }
    return handled;
}

bool EventSystem::PointerDown(int id, Vector2 position) {
    // Layout comes before filing: the grid is built from rectangles, and stale ones would put
    // graphics in the wrong cells.
    LayoutRebuilder::RebuildAll(*world_);
    FileGraphics();
    PointerState& s = pointers_[id];
    if (s.down) PointerUp(id, s.data.position);  // a lost release: finish the old press first
    // Each press starts from a blank state, so the click count and drag flag of an earlier press
    // do not carry over.
    s = PointerState{};
    s.down = true;
    s.wentDown = true;
    lastPosition_ = position;

    PointerEventData& e = s.data;
    e.pointerId = id;
    e.position = e.pressPosition = position;
    GameObject* hit = RaycastFiled(position);
    s.hit = hit;
    e.pointerCurrentRaycast = hit;
    e.eligibleForClick = true;

    // Pressing anywhere but on the selected object's own handler drops the selection. The press
    // itself selects nothing here; that is left to handlers.
    if (GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    } else {
        // Without a press handler the click handler is remembered instead, so an object that
        // handles only clicks can still match at release.
        press = GetEventHandler<IPointerClickHandler>(hit);
    }
    s.press = press;
    s.drag = GetEventHandler<IDragHandler>(hit);
    // Read back through the references, so an object destroyed by the press handler shows as null
    // in the event.
    e.pointerPress = s.press.get();
    e.pointerDrag = s.drag.get();
    // True when some object owns the press or the drag.
    return s.press || s.drag;
}

// The shared first step of a drag and a release. It returns null, changing nothing, when the
// pointer is not down, so a stray move or release sends no events.
EventSystem::PointerState* EventSystem::MovePressed(int id, Vector2 position, const char* action, bool rebuild) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) {
        world_->Log(LogLevel::Debug, fmt::format("pointer {} {} without a press; ignored", id, action));
        return nullptr;
    }
    if (rebuild) LayoutRebuilder::RebuildAll(*world_);
    PointerEventData& e = it->second.data;
    // The step since the last reported position, not since the press: from (10, 10) to (13, 14) it
    // is (3, 4). It must be taken before position is overwritten.
    e.delta = position - e.position;
    e.position = position;
    lastPosition_ = position;
    return &it->second;
}

void EventSystem::PointerDrag(int id, Vector2 position) {
    // No layout rebuild here; a drag tests the rectangles as they stand.
    PointerState* moved = MovePressed(id, position, "dragged", false);
    if (!moved) return;
    PointerState& s = *moved;
    PointerEventData& e = s.data;
    e.pointerCurrentRaycast = RaycastFiled(position);
    GameObject* drag = s.drag.get();
    if (!drag) return;
    // The first move after a press begins the drag at once; no minimum distance is asked for here.
    if (!e.dragging) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Another object took the drag: the press is over (a list scrolled, its cell not clicked).
        if (GameObject* press = s.press.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // With the press forgotten, the release sends this object neither a second OnPointerUp
            // nor a click. When one object owns both press and drag this is skipped, and it can
            // still be clicked after a drag.
            e.eligibleForClick = false;
            s.press.reset();
            e.pointerPress = nullptr;
        }
    }
    // Looked up again because the handlers above may have destroyed the dragged object.
    if ((drag = s.drag.get()))
        Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int id, Vector2 position) {
    PointerState* moved = MovePressed(id, position, "released", true);
    if (!moved) return;
    PointerState& s = *moved;
    PointerEventData& e = s.data;
    // The full walk is used instead of the grid, so objects that appeared or moved since the press
    // count at release.
    GameObject* over = Raycast(position);
    e.pointerCurrentRaycast = over;
    // The pointer counts as lifted while its release is handled.
    s.down = false;
    // The entry stays in pointers_ until BeginFrame, which lets PointerWentUp report the release
    // for the rest of this frame.
    s.wentUp = true;

    if (GameObject* press = s.press.get()) {
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
        // A click needs the release over the object that was pressed. The reference is read again
        // since OnPointerUp may have destroyed that object, and the last test keeps two nulls from
        // counting as a match.
        if (e.eligibleForClick && clickTarget == s.press.get() && clickTarget) {
            ++e.clickCount;
            Execute<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
    // The end of a drag comes after the release and the click, so a click handler still sees
    // dragging as true.
    if (e.dragging)
        if (GameObject* drag = s.drag.get())
            Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.eligibleForClick = false;
    s.press.reset();
    s.drag.reset();
    e.pointerPress = e.pointerDrag = nullptr;
}

// [SECTION] state

void EventSystem::BeginFrame() {
    // Clears the marks of the past frame and forgets lifted pointers. Held ones stay with a zero
    // delta, so a finger at rest reports no movement. Input for the new frame must come after
    // this, or its marks would be lost.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        it->second.wentDown = it->second.wentUp = false;
        it->second.data.delta = {0, 0};
        it = it->second.down ? std::next(it) : pointers_.erase(it);
    }
}

std::vector<EventSystem::Pointer> EventSystem::heldPointers() const {
    std::vector<Pointer> out;
    for (const auto& [id, s] : pointers_)
        if (s.down) out.push_back({id, s.data.position, s.data.delta});
    return out;
}

int EventSystem::touchCount() const {
    int n = 0;
    for (const auto& [id, s] : pointers_) n += s.down ? 1 : 0;
    return n;
}

bool EventSystem::IsPointerDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}
bool EventSystem::PointerWentDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.wentDown;
}
bool EventSystem::PointerWentUp(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.wentUp;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // A negative id asks about any held pointer. A lifted pointer is over nothing, and each test
    // is a fresh full raycast.
    for (const auto& [pid, s] : pointers_)
        if (s.down && (id < 0 || pid == id) && Raycast(s.data.position)) return true;
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before the handlers run, so OnDeselect already sees the new selection and a nested
    // call compares against it. Passing null only deselects.
    selected_ = go;
    BaseEventData e;
    if (old) Execute<IDeselectHandler>(old, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(e); });
    // A deselect handler may have selected something else meanwhile; that choice stands.
    if (go && selected_.get() == go)
        Execute<ISelectHandler>(go, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(e); });
}

}  // namespace platform
