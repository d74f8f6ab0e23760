#pragma once
// Builders of common UI objects, for scene builders and tests. Every object gets a
// RectTransform; sizes and positions are in pixels under a screen canvas.
#include <string>

#include "platform/core/Math.hpp"

namespace platform {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
class World;

struct UiRect {
    Vector2 anchoredPosition{0, 0};
    Vector2 size{100, 100};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
};

class UiFactory {
public:
    // A root canvas of the given size, or following the World's Screen when a size is 0, with
    // its touch switch (GraphicRaycaster) on.
    static Canvas* CreateCanvas(World& world, std::string name, float width = 0, float height = 0);
    static GameObject* CreateObject(World& world, std::string name, Transform* parent, const UiRect& rect = {});
    static Image* CreateImage(World& world, std::string name, Transform* parent, const UiRect& rect = {});
    static Text* CreateText(World& world, std::string name, Transform* parent, std::string text, const UiRect& rect = {});
    // A button with an image and, when `label` is not empty, a child text "Text" that does not
    // take pointers.
    static Button* CreateButton(World& world, std::string name, Transform* parent, const UiRect& rect = {},
                                std::string label = {});
    // A rectangle that fills its parent.
    static UiRect Stretch() { return {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {0.5f, 0.5f}}; }
};

}  // namespace platform
