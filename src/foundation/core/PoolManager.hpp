#pragma once
// PoolManager: the battle's pool registry, one pool per object template, pre-filled at scene
// start for the templates it lists.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Pool.hpp"
#include "foundation/core/Poolable.hpp"
#include "foundation/core/Singleton.hpp"

namespace qm {

class PoolManager : public Singleton<PoolManager> {
public:
    using TemplatePool = AutoComponentTemplatePool<Poolable>;

    // Templates to pool from the start, set on the scene object.
    std::vector<std::string> poolables;
    std::map<std::string, std::shared_ptr<TemplatePool>, std::less<>> m_Pools;

    void Start() override;

    // An active element of the template's pool (the pool made on first use); null when the
    // template makes no Poolable.
    Poolable* GetPoolable(std::string_view templateName);
    // Back to the pool it came from; nothing for an object of no pool.
    void ReturnPoolable(Poolable* poolable);
    // Puts a newly made copy under this object, keeping its local coordinates.
    void Initialize(platform::Ref<Poolable>& poolable);

private:
    TemplatePool* MakePool(const std::string& templateName);
};

}  // namespace qm
