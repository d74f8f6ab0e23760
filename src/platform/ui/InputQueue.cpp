/*
 * Holds input events until their frame or time comes, then turns them into key state and
 * EventSystem calls. At each frame start OnPhase clears the last frame's flags, applies the key
 * releases carried over, gathers what is due from the three stores and dispatches it in queueing
 * order. Events that name an object by path are resolved only at dispatch, so the object need not
 * exist when they are queued. The Input functions at the end read the resulting state through the
 * current World.
 */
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

void InputQueue::Enqueue(InputEvent e) {
    // The sequence number is what restores the queueing order across the three stores.
    Pending p{nextSeq_++, std::move(e)};
    // A frame wins over a time when both are set; with both negative the event runs at the next
    // frame start. The end hint makes insertion cheap when events are queued in order.
    if (p.event.frame >= 0) byFrame_.emplace_hint(byFrame_.end(), p.event.frame, std::move(p));
    else if (p.event.time >= 0) byTime_.emplace_hint(byTime_.end(), p.event.time, std::move(p));
    else next_.push_back(std::move(p));
}

std::vector<InputEvent> InputQueue::queued() const {
    std::vector<const Pending*> all;
    all.reserve(pending());
    for (const auto& p : next_) all.push_back(&p);
    for (const auto& [frame, p] : byFrame_) all.push_back(&p);
    for (const auto& [time, p] : byTime_) all.push_back(&p);
    std::sort(all.begin(), all.end(), [](const Pending* a, const Pending* b) { return a->seq < b->seq; });
    std::vector<InputEvent> out;
    out.reserve(all.size());
    for (const Pending* p : all) out.push_back(p->event);
    return out;
}

void InputQueue::KeyDown(KeyCode k) { Enqueue({.kind = InputEvent::Kind::KeyDown, .key = k}); }
void InputQueue::KeyUp(KeyCode k) { Enqueue({.kind = InputEvent::Kind::KeyUp, .key = k}); }
// Both events fall in one frame, yet the key stays held for it: ApplyKeyUp carries the release
// over to the next frame start.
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

void InputQueue::OnPhase(Phase phase) {
    if (phase != Phase::FrameStart) return;
    // Must come before the carried releases: ApplyKeyUp would put them off again if down_ were
    // still set.
    down_.reset();
    up_.reset();
    events_->BeginFrame();
    // The scratch lists keep their room from frame to frame: a frame of input allocates nothing.
    carriedScratch_.swap(carriedUps_);
    // The carried keys were swapped out first, so ApplyKeyUp can add to this list without touching
    // the one being walked.
    carriedUps_.clear();
    for (KeyCode k : carriedScratch_) ApplyKeyUp(k);
    carriedScratch_.clear();

    // Dispatching may queue more events (a handler pressing a key); those wait their turn.
    duePending_.clear();
    // Everything due is moved out before the first dispatch, which is what makes newly queued
    // events wait.
    const TimeState& t = world_->time();
    while (!next_.empty()) {
        duePending_.push_back(std::move(next_.front()));
        next_.pop_front();
    }
    auto take = [&](auto& waiting, auto end) {
        for (auto it = waiting.begin(); it != end;) {
            duePending_.push_back(std::move(it->second));
            it = waiting.erase(it);
        }
    };
    // Takes overdue frames too: at frameCount 10, events for 8 and 10 run and one for 11 stays.
    take(byFrame_, byFrame_.upper_bound(t.frameCount));
    // The margin absorbs rounding in the clock: an event due at 0.5 still runs at 0.4999999.
    take(byTime_, byTime_.upper_bound(t.unscaledTime + 1e-6));
    // Events of one frame run in the order they were queued.
    if (duePending_.size() > 1)
        std::sort(duePending_.begin(), duePending_.end(),
                         [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
    for (const auto& p : duePending_) {
        Dispatch(p.event);
        ++dispatched_;
    }
    duePending_.clear();
}

void InputQueue::ApplyKeyDown(KeyCode k) {
    // A second press of a held key is ignored. Two PressKey calls in one frame thus give one
    // press; both releases are carried, and the second finds the key no longer held.
    if (held_[Index(k)]) return;
    held_[Index(k)] = true;
    down_[Index(k)] = true;
    // Editing keys go to the focused field.
    if (k == KeyCode::Backspace || k == KeyCode::Return || k == KeyCode::KeypadEnter) {
        // The key state is already set, so game code sees the key as well as the field.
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
    // Reached only when the press was in an earlier frame, so down_ and up_ are not both set by
    // one press and its release.
    held_[Index(k)] = false;
    up_[Index(k)] = true;
}

namespace {
// Only events with a line number above 0 get a prefix.
std::string Where(const InputEvent& e) { return e.line > 0 ? fmt::format("input line {}: ", e.line) : std::string(); }
}  // namespace

void InputQueue::Fail(const InputEvent& e, std::string message) {
    std::string full = Where(e) + message;
    // Logged before the string is moved into errors_.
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
        // Gives the field's path, not the text typed.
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
    // Finds the object at e.path, hands it back through `go` and returns its centre on screen. On
    // nullopt the failure is already reported, so callers just return.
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
        // The rectangle is read only after a rebuild, so layout changes still pending count.
        LayoutRebuilder::RebuildAll(*world_);
        return rt->screenRect().center();
    };
    switch (e.kind) {
        case K::KeyDown: ApplyKeyDown(e.key); return;
        case K::KeyUp: ApplyKeyUp(e.key); return;
        case K::PointerDown:
            // A scripted press that nothing takes is most often one made before its screen is up.
            if (!events_->PointerDown(e.pointerId, e.position) && e.line > 0)
                world_->Log(LogLevel::Warning, fmt::format("{}the press at {} {} reached nothing that takes touches "
                                                           "(is its screen up yet?)",
                                                           Where(e), e.position.x, e.position.y));
            return;
        case K::PointerDrag: events_->PointerDrag(e.pointerId, e.position); return;
        case K::PointerUp: events_->PointerUp(e.pointerId, e.position); return;
        case K::Tap: {
            GameObject* go = nullptr;
            if (auto c = centreOf(go)) {
                // The tap is a real press at that point, so a graphic lying over the object takes
                // it instead.
                events_->PointerDown(e.pointerId, *c);
                events_->PointerUp(e.pointerId, *c);
            }
            return;
        }
        case K::Type: {
            GameObject* go = nullptr;
            auto c = centreOf(go);
            if (!c) return;
            // Held as a Ref because handlers of the press and release below may destroy the field;
            // it is tested again after them.
            Ref<InputField> field(go->GetComponent<InputField>());
            if (!field) return Fail(e, fmt::format("\"{}\" is not an input field", e.path));
            events_->PointerDown(e.pointerId, *c);
            events_->PointerUp(e.pointerId, *c);
            // Focus is missing when, for example, something covers the field or it is not
            // interactable.
            if (!field || !field->isFocused()) {
                world_->Log(LogLevel::Warning, fmt::format("{}\"{}\" took no typing", Where(e), e.path));
                return;
            }
            field->Type(e.text);
            // Ends the edit as Return does: losing the selection fires onEndEdit.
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
            // Checked after the tap, so options that a handler filled in on opening count.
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
// Null without a current World; the readers below then answer false, zero or a default value.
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

// The index is a place in id order, not a pointer id: with pointers 3 and 7 held, index 1 gives
// finger 7. An index out of range gives a default Touch.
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
    // The frame of the press reports Began even if the pointer has also moved. No phase here marks
    // a release, since only held pointers are listed.
    t.phase = es->PointerWentDown(p.id) ? Touch::Phase::Began
              : (p.delta.x != 0 || p.delta.y != 0) ? Touch::Phase::Moved
                                                   : Touch::Phase::Stationary;
    return t;
}

Vector3 mousePosition() {
    EventSystem* es = Events();
    // The last position of whichever pointer acted, with z at 0.
    Vector2 p = es ? es->lastPointerPosition() : Vector2{0, 0};
    return {p.x, p.y, 0};
}

// The button number is used as the pointer id, so button 0 reads pointer 0.
bool GetMouseButton(int b) { return Events() && Events()->IsPointerDown(b); }
bool GetMouseButtonDown(int b) { return Events() && Events()->PointerWentDown(b); }
bool GetMouseButtonUp(int b) { return Events() && Events()->PointerWentUp(b); }

}  // namespace Input
}  // namespace platform
