#pragma once
// Drives screens the way a player does, for tests: find an object by its path of names,
// tap it through the input queue (so the topmost element under its centre gets the press),
// type into fields, and read texts back. Each action steps the world one frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/KeyCode.hpp"

namespace platform {

class World;

class UiDriver {
public:
    explicit UiDriver(World& world, float step = 1.0f / 60.0f) : world_(&world), step_(step) {}

    // The active object at a path of names ("Canvas/PopupNormal/BtnOk").
    GameObject* Find(std::string_view path) const;
    bool Exists(std::string_view path) const { return Find(path) != nullptr; }
    template <typename T>
    T* Get(std::string_view path) const {
        GameObject* go = Find(path);
        return go ? go->template GetComponent<T>() : nullptr;
    }

    // Taps the centre of the object; false (and no frame) when it is not there.
    bool Click(std::string_view path);
    void Tap(Vector2 screenPoint, int pointerId = 0);
    // Press at `from`, `steps` drags towards `to` (one a frame), release at `to`.
    void Drag(Vector2 from, Vector2 to, int steps = 4, int pointerId = 0);
    void PressKey(KeyCode key);
    // Taps the field, types and leaves it.
    bool Type(std::string_view path, std::string_view text);
    bool Choose(std::string_view path, int index);

    // The text of the object's first active label (its own or a child's); empty when none.
    std::string ReadText(std::string_view path) const;
    // Every active label under the object, in hierarchy order.
    std::vector<std::string> ReadTexts(std::string_view path) const;

    void Step(int frames = 1);
    // Errors the input queue reported so far.
    const std::vector<std::string>& errors() const;

private:
    World* world_;
    float step_;
};

}  // namespace platform
