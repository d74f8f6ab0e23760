/*
 * Keeps one host component alive for as long as routines handed to DoCoroutine are running. Each
 * routine is wrapped in Perform, which lowers the shared count when it ends; the one that brings
 * it to zero calls Die. With no current world, the routine is dropped.
 */
#include "foundation/core/StaticCoroutine.hpp"

#include "platform/core/World.hpp"

namespace qm {

StaticCoroutine* StaticCoroutine::Instance() {
    if (m_instance) return m_instance.get();
    // A host that is gone took its routines with it: nothing of the old count is running.
    _iCoroutineCount = 0;
    platform::World* w = platform::World::current();
    if (!w) return nullptr;
    StaticCoroutine* host = w->FindObjectOfType<StaticCoroutine>();
    if (!host) host = w->CreateObject("StaticCoroutine")->AddComponent<StaticCoroutine>();
    m_instance = host;
    return host;
}

void StaticCoroutine::DoCoroutine(platform::Routine routine) {
    StaticCoroutine* host = Instance();
    if (!host) return;
    // Counted before the start, so a routine that ends at once still finds itself in the count.
    ++_iCoroutineCount;
    host->StartCoroutine(Perform(std::move(routine)));
}

platform::Routine StaticCoroutine::Perform(platform::Routine routine) {
    co_yield std::move(routine);
    if (--_iCoroutineCount <= 0) Die();
}

void StaticCoroutine::Die() {
    _iCoroutineCount = 0;
    StaticCoroutine* host = m_instance.get();
    m_instance.reset();
    if (host) host->world().Destroy(host->gameObject());
}

void StaticCoroutine::Awake() {
    if (!m_instance) m_instance = this;
}

void StaticCoroutine::OnApplicationQuit() { m_instance.reset(); }

}  // namespace qm
