/*
 * Finds or creates the shared MyUtil component through a static handle and turns the current
 * World's monotonic ticks into nanoseconds.
 */
#include "foundation/core/MyUtil.hpp"

#include "platform/core/World.hpp"

namespace qm {

MyUtil* MyUtil::Instance() {
    if (m_instance) return m_instance.get();
    platform::World* w = platform::World::current();
    if (!w) return nullptr;
    if (auto* found = w->FindObjectOfType<MyUtil>()) {
        m_instance = found;
        return found;
    }
    auto* go = w->CreateObject("MyUtil");
    // m_instance is not set on this path: Awake fills it, and only while it is empty.
    return go->AddComponent<MyUtil>();
}

int64_t MyUtil::GetSystemNanoTime() {
    platform::World* w = platform::World::current();
    if (!w) return 0;
    const int64_t t = w->monotonic().Ticks();
    return (t * 10000 / 10000) * 100;
}

void MyUtil::Awake() {
    if (!m_instance) m_instance = this;
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace qm
