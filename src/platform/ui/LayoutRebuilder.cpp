/*
 * Gathers the enabled layout groups of a subtree, or of the whole UI, into one list and applies
 * them in two passes. The two entry points differ only in how they gather; Apply does the rest and
 * depends on the list's order, with a parent ahead of its children. The list holds raw pointers
 * and lives for a single call.
 */
#include "platform/ui/LayoutRebuilder.hpp"

#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/MemoCast.hpp"

namespace platform {

namespace {

// Adds an object's groups before going down to its children, which gives Apply the order it needs.
// An inactive object ends the walk for its whole subtree, while a disabled group is merely left
// out and its children are still visited.
void Collect(GameObject* go, std::vector<LayoutGroup*>& out) {
    if (!go->activeInHierarchy()) return;
    for (auto* g : go->GetComponents<LayoutGroup>())
        if (g->enabled()) out.push_back(g);
    for (Transform* c : go->transform()->children()) Collect(c->gameObject(), out);
}

void Apply(const std::vector<LayoutGroup*>& groups) {
    // Children first, so a fitted child's size is known to its parent's group.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        LayoutGroup* g = *it;
        auto* fitter = g->GetComponent<ContentSizeFitter>();
        auto* rt = g->GetComponent<RectTransform>();
        // Without an enabled fitter the group keeps the size it has; it is still arranged below.
        if (!fitter || !fitter->enabled() || !rt) continue;
        Vector2 need = g->PreferredSize();
        if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, need.x);
        if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, need.y);
    }
    // Starts once the fitted sizes are all set, and runs front to back so that parents arrange
    // before their children.
    for (LayoutGroup* g : groups) g->Arrange();
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    std::vector<LayoutGroup*> groups;
    Collect(root->gameObject(), groups);
    Apply(groups);
}

// Layouts live under canvases: the walk covers the UI, not the whole world.
void LayoutRebuilder::RebuildAll(World& world) {
    std::vector<LayoutGroup*> groups;
    world.Get<EventSystem>().ForEachActiveUiObject([](Canvas& canvas) { canvas.SyncToScreen(); },
                                                   [&](GameObject* go) {
                                                       // GetComponents<LayoutGroup>, without a list
                                                       // and a dynamic_cast per component.
                                                       for (const auto& c : go->components())
                                                           if (auto* g = detail::MemoCast<LayoutGroup>(c.get());
                                                               g && c->alive() && g->enabled())
                                                               groups.push_back(g);
                                                   });
    Apply(groups);
}

}  // namespace platform
