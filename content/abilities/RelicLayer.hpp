#pragma once
// Relic templates put the objects that hold their colliders on the "Relic" layer, which the
// battle sets to meet neither other relics nor the player's projectiles (no relic reads either,
// and neither reads a relic). A world without that layer keeps them on the default one.
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Layers.hpp"

namespace content::abilities {

inline void PutCollidersOnRelicLayer(platform::World& w, platform::GameObject* root) {
    const int layer = w.Get<platform::Layers>().NameToLayer("Relic");
    if (layer < 0 || !root) return;
    std::vector<platform::Transform*> open{root->transform()};
    while (!open.empty()) {
        platform::Transform* t = open.back();
        open.pop_back();
        if (t->gameObject()->GetComponent<platform::Collider>()) t->gameObject()->SetLayer(layer);
        for (platform::Transform* child : t->children()) open.push_back(child);
    }
}

// A relic template's builder, its colliders then put on the relics' layer.
template <typename Build>
auto OnRelicLayer(Build build) {
    return [build](platform::World& w, platform::Transform* parent) {
        platform::GameObject* go = build(w, parent);
        PutCollidersOnRelicLayer(w, go);
        return go;
    };
}

}  // namespace content::abilities
