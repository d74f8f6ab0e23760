/*
 * Keeps a map from template name to pool and moves Poolable objects between those pools and the
 * scene. GetPoolable takes an element and writes its pool into it as a weak pointer; Repool and
 * ReturnPoolable follow that pointer back. The static helpers fall back to plain instantiation or
 * destruction when there is no manager to use.
 */
#include "foundation/core/PoolManager.hpp"

namespace qm {

// ---- Poolable

void Poolable::Repool() {
    if (PoolManager* manager = PoolManager::_this.get()) transform()->SetParent(manager->transform(), false);
    // Return starts a new life for the object, so handles taken before this call read empty
    // afterwards.
    if (auto p = pool.lock()) p->Return(platform::Ref<Poolable>(this));
}

void Poolable::TryPool(platform::GameObject* sceneObject) {
    if (!sceneObject) return;
    Poolable* poolable = sceneObject->GetComponent<Poolable>();
    if (poolable && !poolable->pool.expired() && PoolManager::instanceExists())
        poolable->Repool();
    else
        sceneObject->world().Destroy(sceneObject);
}

platform::GameObject* Poolable::TryGetPoolable(std::string_view templateName) {
    platform::World* w = platform::World::current();
    if (!w) return nullptr;
    if (PoolManager* manager = PoolManager::_this.get())
        if (Poolable* p = manager->GetPoolable(templateName)) return p->gameObject();
    return w->Instantiate(templateName);
}

// ---- PoolManager

void PoolManager::Start() {
    // Dropping a pool expires the weak pointers to it unless something else shares it; TryPool
    // then destroys such an object.
    m_Pools.clear();
    for (const std::string& name : poolables) {
        if (name.empty()) continue;
        if (m_Pools.count(name)) {
            platform::LogError("PoolManager: template \"{}\" is listed twice; the first pool is kept", name);
            continue;
        }
        MakePool(name);
    }
}

PoolManager::TemplatePool* PoolManager::MakePool(const std::string& templateName) {
    // The template's own capacity is known once a first copy exists.
    auto p = std::make_shared<TemplatePool>(
        templateName, [this](platform::Ref<Poolable>& e) { Initialize(e); }, TemplatePool::Action{}, 1);
    if (p->AllCount() > 0) {
        const int capacity = p->All().front()->initialPoolCapacity;
        // One copy exists already, so a capacity of 10 makes 9 more.
        if (capacity > 1) p->Grow(capacity - 1);
    }
    TemplatePool* raw = p.get();
    m_Pools[templateName] = std::move(p);
    return raw;
}

Poolable* PoolManager::GetPoolable(std::string_view templateName) {
    auto it = m_Pools.find(templateName);
    std::shared_ptr<TemplatePool> p;
    if (it != m_Pools.end()) {
        p = it->second;
    } else {
        MakePool(std::string(templateName));
        // MakePool stores the pool even if the template yielded nothing, so this lookup succeeds;
        // Get then tries to make an element again.
        p = m_Pools.find(templateName)->second;
    }
    platform::Ref<Poolable> e = p->Get();
    if (!e) return nullptr;
    // Written on each take, so a copy that was never handed out has no pool yet.
    e->pool = std::static_pointer_cast<Poolable::PoolType>(p);
    return e.get();
}

void PoolManager::ReturnPoolable(Poolable* poolable) {
    if (!poolable) return;
    if (auto p = poolable->pool.lock()) p->Return(platform::Ref<Poolable>(poolable));
}

void PoolManager::Initialize(platform::Ref<Poolable>& poolable) {
    if (poolable) poolable->transform()->SetParent(transform(), false);
}

}  // namespace qm
