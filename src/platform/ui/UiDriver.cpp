/*
 * Turns test actions into events on the world's InputQueue and steps the world after queuing them.
 * Actions that take a path look the object up first and return false, with nothing queued and no
 * frame run, when it is absent. Texts are read straight from the objects, without a step.
 */
#include "platform/ui/UiDriver.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/Text.hpp"

namespace platform {

GameObject* UiDriver::Find(std::string_view path) const { return world_->Find(path); }

void UiDriver::Step(int frames) {
    // A count of 0 or less runs no frame.
    for (int i = 0; i < frames; ++i) world_->Step(step_);
}

bool UiDriver::Click(std::string_view path) {
    if (!Find(path)) return false;
    world_->Get<InputQueue>().Tap(std::string(path));
    Step();
    return true;
}

void UiDriver::Tap(Vector2 p, int id) {
    auto& q = world_->Get<InputQueue>();
    // Press and release are queued together and share one frame, whereas Drag gives each its own.
    q.PointerDown(p, id);
    q.PointerUp(p, id);
    Step();
}

void UiDriver::Drag(Vector2 from, Vector2 to, int steps, int id) {
    auto& q = world_->Get<InputQueue>();
    q.PointerDown(from, id);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to x 100 in 4 steps the drags land on 25, 50, 75 and 100; with the press and
        // the release that makes 6 frames.
        q.PointerDrag(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
        Step();
    }
    q.PointerUp(to, id);
    Step();
}

void UiDriver::PressKey(KeyCode key) {
    world_->Get<InputQueue>().PressKey(key);
    Step();
}

bool UiDriver::Type(std::string_view path, std::string_view text) {
    if (!Find(path)) return false;
    world_->Get<InputQueue>().Enqueue(
        {.kind = InputEvent::Kind::Type, .path = std::string(path), .text = std::string(text)});
    Step();
    return true;
}

bool UiDriver::Choose(std::string_view path, int index) {
    if (!Find(path)) return false;
    world_->Get<InputQueue>().Enqueue({.kind = InputEvent::Kind::Choose, .path = std::string(path), .index = index});
    Step();
    return true;
}

// Gives the text as written, tags included. A missing object, a missing label and an empty label
// all read as an empty string; Exists tells the first case apart.
std::string UiDriver::ReadText(std::string_view path) const {
    GameObject* go = Find(path);
    Text* t = go ? go->GetComponentInChildren<Text>() : nullptr;
    return t ? t->text() : std::string();
}

std::vector<std::string> UiDriver::ReadTexts(std::string_view path) const {
    std::vector<std::string> out;
    if (GameObject* go = Find(path))
        for (Text* t : go->GetComponentsInChildren<Text>()) out.push_back(t->text());
    return out;
}

const std::vector<std::string>& UiDriver::errors() const { return world_->Get<InputQueue>().errors(); }

}  // namespace platform
