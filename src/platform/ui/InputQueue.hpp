#pragma once
// The one queue through which tests and the player feed input (a World module). Events are
// due at a frame or at a time (unscaled seconds since the start) and are dispatched, in the
// order they were queued, when the first frame at or after that point starts: keys update
// what Input reads this frame, pointers go to the EventSystem. A key that goes down and up
// within one frame stays held for that frame and is released at the next one, so every press
// is seen by per-frame code.
#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/KeyCode.hpp"

namespace platform {

class EventSystem;

struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerDrag,
        PointerUp,
        Tap,     // press and release at the centre of the active object at `path`
        Type,    // tap the field at `path`, type `text` into it and leave it
        Choose,  // pick option `index` of the dropdown at `path`
    };
    Kind kind = Kind::KeyDown;
    std::int64_t frame = -1;  // due at this frame when >= 0
    double time = -1;         // otherwise due at this unscaled time; neither: the next frame
    KeyCode key = KeyCode::None;
    Vector2 position{0, 0};
    int pointerId = 0;
    std::string path;
    std::string text;
    int index = 0;
    int line = 0;  // the script line it came from, for messages (0: none)
};

class InputQueue : public WorldSystem {
public:
    explicit InputQueue(World& world);

    void Enqueue(InputEvent e);
    // Shorthands due at the next frame.
    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    void PressKey(KeyCode k);  // down now, up at the following frame
    void PointerDown(Vector2 p, int id = 0);
    void PointerDrag(Vector2 p, int id = 0);
    void PointerUp(Vector2 p, int id = 0);
    void Tap(std::string path, int id = 0);

    std::size_t pending() const { return next_.size() + byFrame_.size() + byTime_.size(); }
    // The events not yet due, in the order they were queued (a copy: for messages and tests).
    std::vector<InputEvent> queued() const;
    std::size_t dispatched() const { return dispatched_; }
    // Events that could not be carried out (a tap on an object that is not there).
    const std::vector<std::string>& errors() const { return errors_; }

    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    void OnPhase(Phase phase) override;

    SystemOrder order() const override { return SystemOrder::Input; }
    std::uint32_t phases() const override { return PhaseBit(Phase::FrameStart); }

private:
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    void Dispatch(const InputEvent& e);
    void Fail(const InputEvent& e, std::string message);
    void ApplyKeyDown(KeyCode k);
    void ApplyKeyUp(KeyCode k);

    // An event with the order it was queued in. Events wait by what they are due at, so a frame
    // looks only at the ones due (a long script costs nothing per frame while it waits).
    struct Pending {
        std::uint64_t seq = 0;
        InputEvent event;
    };

    World* world_;
    EventSystem* events_;
    std::uint64_t nextSeq_ = 0;
    std::deque<Pending> next_;                       // due at the next frame
    std::multimap<std::int64_t, Pending> byFrame_;  // equal keys keep their queueing order
    std::multimap<double, Pending> byTime_;
    std::vector<Pending> duePending_;
    std::vector<KeyCode> carriedUps_;
    std::vector<KeyCode> carriedScratch_;
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> held_, down_, up_;
    std::size_t dispatched_ = 0;
    std::vector<std::string> errors_;
};

// What game code reads, for the current World.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    Phase phase = Phase::Stationary;
};

namespace Input {
bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);
bool GetKeyUp(KeyCode k);
bool anyKey();
bool anyKeyDown();
// Fingers on the screen now.
int touchCount();
Touch GetTouch(int index);
// The last pointer position, in screen pixels (z 0).
Vector3 mousePosition();
// Button b is pointer b (0: the first finger).
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
}  // namespace Input

}  // namespace platform
