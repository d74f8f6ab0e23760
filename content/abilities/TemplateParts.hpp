#pragma once
// The pieces the ability templates are built from: a placed child, a look (a particle system)
// and a trigger collider.
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace content::abilities {

inline platform::GameObject* Child(platform::World& w, const char* name, platform::Transform* parent,
                                   const platform::Vector3& local = {0, 0, 0}, bool active = true) {
    platform::GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(local);
    go->SetActive(active);
    return go;
}

// A look or an effect object: a particle system, shown or hidden as asked.
inline platform::GameObject* Look(platform::World& w, const char* name, platform::Transform* parent, bool active) {
    platform::GameObject* go = Child(w, name, parent, {0, 0, 0}, active);
    go->AddComponent<platform::ParticleSystem>();
    return go;
}

template <typename C>
C* Trigger(platform::GameObject* go) {
    C* col = go->AddComponent<C>();
    col->SetIsTrigger(true);
    return col;
}

}  // namespace content::abilities
