#include "platform/ui/InputQueue.hpp"

#include <algorithm>

#include "platform/ui/Dropdown.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

InputQueue::InputQueue(World& world) : world_(&world), events_(&world.Get<EventSystem>()) {}

// [SECTION] queueing

void InputQueue::Enqueue(InputEvent e) { queue_.push_back(std::move(e)); }

void InputQueue::KeyDown(KeyCode k) { Enqueue({.kind = InputEvent::Kind::KeyDown, .key = k}); }
void InputQueue::KeyUp(KeyCode k) { Enqueue({.kind = InputEvent::Kind::KeyUp, .key = k}); }
void InputQueue::PressKey(KeyCode k) {
    KeyDown(k);
    KeyUp(k);
}
void InputQueue::PointerDown(Vector2 p, int id) {
    Enqueue({.kind = InputEvent::Kind::PointerDown, .position = p, .pointerId = id});
}
void InputQueue::PointerDrag(Vector2 p, int id) {
    Enqueue({.kind = InputEvent::Kind::PointerDrag, .position = p, .pointerId = id});
}
void InputQueue::PointerUp(Vector2 p, int id) {
    Enqueue({.kind = InputEvent::Kind::PointerUp, .position = p, .pointerId = id});
}
void InputQueue::Tap(std::string path, int id) {
    Enqueue({.kind = InputEvent::Kind::Tap, .pointerId = id, .path = std::move(path)});
}

// [SECTION] the frame

bool InputQueue::Due(const InputEvent& e) const {
    const TimeState& t = world_->time();
    if (e.frame >= 0) return e.frame <= t.frameCount;
    if (e.time >= 0) return e.time <= t.unscaledTime + 1e-6;
    return true;
}

void InputQueue::OnPhase(Phase phase) {
    if (phase != Phase::FrameStart) return;
    down_.reset();
    up_.reset();
    events_->BeginFrame();
    // The scratch lists keep their room from frame to frame: a frame of input allocates nothing.
    carriedScratch_.swap(carriedUps_);
    carriedUps_.clear();
    for (KeyCode k : carriedScratch_) ApplyKeyUp(k);
    carriedScratch_.clear();

    // Dispatching may queue more events (a handler pressing a key); those wait their turn.
    dueScratch_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        if (Due(queue_[i]))
            dueScratch_.push_back(std::move(queue_[i]));
        else if (kept++ != i)
            queue_[kept - 1] = std::move(queue_[i]);
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(kept), queue_.end());
    for (const auto& e : dueScratch_) {
        Dispatch(e);
        ++dispatched_;
    }
    dueScratch_.clear();
}

void InputQueue::ApplyKeyDown(KeyCode k) {
    if (held_[Index(k)]) return;
    held_[Index(k)] = true;
    down_[Index(k)] = true;
    // Editing keys go to the focused field.
    if (k == KeyCode::Backspace || k == KeyCode::Return || k == KeyCode::KeypadEnter) {
        GameObject* sel = events_->currentSelectedGameObject();
        InputField* field = sel ? sel->GetComponent<InputField>() : nullptr;
        if (field && field->isFocused()) {
            if (k == KeyCode::Backspace) field->Backspace();
            else events_->SetSelectedGameObject(nullptr);
        }
    }
}

void InputQueue::ApplyKeyUp(KeyCode k) {
    if (!held_[Index(k)]) return;
    if (down_[Index(k)]) {
        carriedUps_.push_back(k);  // held for this frame at least
        return;
    }
    held_[Index(k)] = false;
    up_[Index(k)] = true;
}

namespace {
std::string Where(const InputEvent& e) { return e.line > 0 ? fmt::format("input line {}: ", e.line) : std::string(); }
}  // namespace

void InputQueue::Fail(const InputEvent& e, std::string message) {
    std::string full = Where(e) + message;
    world_->Log(LogLevel::Error, full);
    errors_.push_back(std::move(full));
}

namespace {
std::string Describe(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: return fmt::format("keydown {}", KeyCodeName(e.key));
        case K::KeyUp: return fmt::format("keyup {}", KeyCodeName(e.key));
        case K::PointerDown: return fmt::format("down {} {} {}", e.position.x, e.position.y, e.pointerId);
        case K::PointerDrag: return fmt::format("drag {} {} {}", e.position.x, e.position.y, e.pointerId);
        case K::PointerUp: return fmt::format("up {} {} {}", e.position.x, e.position.y, e.pointerId);
        case K::Tap: return fmt::format("tap {}", e.path);
        case K::Type: return fmt::format("type {}", e.path);
        case K::Choose: return fmt::format("choose {} {}", e.path, e.index);
    }
    return {};
}
}  // namespace

void InputQueue::Dispatch(const InputEvent& e) {
    using K = InputEvent::Kind;
    // Scripted input shows in the trace, so a run's trace tells what the player did.
    if (e.line > 0) world_->trace().Add(world_->time().frameCount, fmt::format("input line {}: {}", e.line, Describe(e)));
    auto centreOf = [&](GameObject*& go) -> std::optional<Vector2> {
        go = world_->Find(e.path);
        if (!go) {
            Fail(e, fmt::format("no active object \"{}\"", e.path));
            return std::nullopt;
        }
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) {
            Fail(e, fmt::format("\"{}\" is not a UI object", e.path));
            return std::nullopt;
        }
        LayoutRebuilder::RebuildAll(*world_);
        return rt->screenRect().center();
    };
    switch (e.kind) {
        case K::KeyDown: ApplyKeyDown(e.key); return;
        case K::KeyUp: ApplyKeyUp(e.key); return;
        case K::PointerDown: events_->PointerDown(e.pointerId, e.position); return;
        case K::PointerDrag: events_->PointerDrag(e.pointerId, e.position); return;
        case K::PointerUp: events_->PointerUp(e.pointerId, e.position); return;
        case K::Tap: {
            GameObject* go = nullptr;
            if (auto c = centreOf(go)) {
                events_->PointerDown(e.pointerId, *c);
                events_->PointerUp(e.pointerId, *c);
            }
            return;
        }
        case K::Type: {
            GameObject* go = nullptr;
            auto c = centreOf(go);
            if (!c) return;
            Ref<InputField> field(go->GetComponent<InputField>());
            if (!field) return Fail(e, fmt::format("\"{}\" is not an input field", e.path));
            events_->PointerDown(e.pointerId, *c);
            events_->PointerUp(e.pointerId, *c);
            if (!field || !field->isFocused()) {
                world_->Log(LogLevel::Warning, fmt::format("{}\"{}\" took no typing", Where(e), e.path));
                return;
            }
            field->Type(e.text);
            events_->SetSelectedGameObject(nullptr);
            return;
        }
        case K::Choose: {
            GameObject* go = nullptr;
            auto c = centreOf(go);
            if (!c) return;
            Ref<Dropdown> dropdown(go->GetComponent<Dropdown>());
            if (!dropdown) return Fail(e, fmt::format("\"{}\" is not a dropdown", e.path));
            events_->PointerDown(e.pointerId, *c);
            events_->PointerUp(e.pointerId, *c);
            if (!dropdown || !dropdown->isExpanded()) {
                world_->Log(LogLevel::Warning, fmt::format("{}\"{}\" did not open", Where(e), e.path));
                return;
            }
            if (e.index < 0 || e.index >= static_cast<int>(dropdown->options.size()))
                return Fail(e, fmt::format("\"{}\" has no option {}", e.path, e.index));
            dropdown->Choose(e.index);
            return;
        }
    }
}

// [SECTION] what game code reads

namespace Input {
namespace {
InputQueue* Queue() {
    World* w = World::current();
    return w ? &w->Get<InputQueue>() : nullptr;
}
EventSystem* Events() {
    World* w = World::current();
    return w ? &w->Get<EventSystem>() : nullptr;
}
}  // namespace

bool GetKey(KeyCode k) { return Queue() && Queue()->GetKey(k); }
bool GetKeyDown(KeyCode k) { return Queue() && Queue()->GetKeyDown(k); }
bool GetKeyUp(KeyCode k) { return Queue() && Queue()->GetKeyUp(k); }
bool anyKey() { return Queue() && Queue()->anyKey(); }
bool anyKeyDown() { return Queue() && Queue()->anyKeyDown(); }

int touchCount() { return Events() ? Events()->touchCount() : 0; }

Touch GetTouch(int index) {
    Touch t;
    EventSystem* es = Events();
    if (!es) return t;
    auto held = es->heldPointers();
    if (index < 0 || index >= static_cast<int>(held.size())) return t;
    const auto& p = held[static_cast<std::size_t>(index)];
    t.fingerId = p.id;
    t.position = p.position;
    t.deltaPosition = p.delta;
    t.phase = es->PointerWentDown(p.id) ? Touch::Phase::Began
              : (p.delta.x != 0 || p.delta.y != 0) ? Touch::Phase::Moved
                                                   : Touch::Phase::Stationary;
    return t;
}

Vector3 mousePosition() {
    EventSystem* es = Events();
    Vector2 p = es ? es->lastPointerPosition() : Vector2{0, 0};
    return {p.x, p.y, 0};
}

bool GetMouseButton(int b) { return Events() && Events()->IsPointerDown(b); }
bool GetMouseButtonDown(int b) { return Events() && Events()->PointerWentDown(b); }
bool GetMouseButtonUp(int b) { return Events() && Events()->PointerWentUp(b); }

}  // namespace Input
}  // namespace platform
