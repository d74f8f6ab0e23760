#pragma once
// Poolable: base of pooled battle objects (drops, effects, warning areas): remembers the pool
// it was taken from, so the object can find its way back.
#include <memory>
#include <string_view>

#include "foundation/core/Pool.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Poolable : public platform::Component {
public:
    using PoolType = Pool<platform::Ref<Poolable>>;

    int initialPoolCapacity = 10;
    // The pool the object came from; empty for an object instantiated directly.
    std::weak_ptr<PoolType> pool;

    // Back under the pool manager's object (local coordinates kept) and into its pool.
    virtual void Repool();
    // Repools an object taken from a pool while a pool manager exists; destroys it otherwise.
    static void TryPool(platform::GameObject* sceneObject);
    // A copy of the template as its pool hands it out, or a plain copy without a pool manager.
    static platform::GameObject* TryGetPoolable(std::string_view templateName);
    template <typename T>
    static T* TryGetPoolable(std::string_view templateName) {
        platform::GameObject* go = TryGetPoolable(templateName);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

class PoolableEffect : public Poolable {
public:
    PoolableEffect* GetPoolable() { return this; }
};

}  // namespace qm
