#pragma once
// A canvas: the root of a UI hierarchy drawn over the screen. Its rectangle is the screen,
// so positions under it are screen pixels with the origin at the lower left.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    Canvas() { pointerRole_ = kCanvasRole; }
    void Awake() override;

    // A root canvas covers the World's Screen and follows its size, until a size is set here.
    void SetScreenSize(float width, float height);
    Vector2 screenSize() const { return screenSize_; }
    bool followsScreen() const { return followsScreen_; }
    // Matches the Screen's size when the canvas follows it.
    void SyncToScreen();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases with a higher order draw, and take pointers, above the others.
    int sortingOrder = 0;
    // A nested canvas sorts by its own order instead of its root canvas's.
    bool overrideSorting = false;

    bool isRootCanvas() const;
    // The canvas whose order sorts this one's graphics.
    const Canvas* sortingCanvas() const;

private:
    RectTransform* EnsureRect();
    void Resize(float width, float height);
    Vector2 screenSize_{0, 0};
    bool followsScreen_ = true;
};

// A canvas's switch for touches: while it is enabled the graphics of its canvas take
// pointers (so a full-screen image on it stops touches there); while it is disabled they take
// none and touches reach the canvases below. It governs the graphics up to the next canvas
// below it that has one of its own. A canvas without one takes pointers.
class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() { pointerRole_ = kRaycasterRole; }
};

// Fades and locks a UI subtree.
class CanvasGroup : public Component {
public:
    CanvasGroup() { pointerRole_ = kGroupRole; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one no longer apply.
    bool ignoreParentGroups = false;
};

namespace ui {
// Whether the canvas groups above (and on) the object let its controls be used / hit.
bool GroupsAllowInteraction(const GameObject* go);
bool GroupsAllowRaycasts(const GameObject* go);
// The product of the alphas of the groups that apply.
float GroupAlpha(const GameObject* go);
// The nearest enabled canvas above (or on) the object; null when there is none or one on
// the way up is disabled.
Canvas* FindCanvas(const GameObject* go);
// Whether the nearest canvas above (or on) the object that has a GraphicRaycaster has it
// switched on (true when none has one).
bool RaycasterAllows(const GameObject* go);
}  // namespace ui

}  // namespace platform
