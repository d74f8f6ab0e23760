#pragma once
// Applies layout groups and content size fitters: sizes from the deepest groups up, then
// positions from the top down. The event system rebuilds before it routes a pointer, so hit
// tests see the layout the screen asked for; code that reads positions right after a change
// rebuilds itself. RebuildAll also fits root canvases to the Screen.
namespace platform {

class RectTransform;
class World;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void RebuildAll(World& world);
};

}  // namespace platform
