/*
 * Looks for the component in the current world on each call, creates it only when none is found,
 * and returns null without a world.
 */
#include "devtools/MyDevice.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

AppsFlyerManger* AppsFlyerManger::Instance() {
    platform::World* w = platform::World::current();
    if (!w) return nullptr;
    if (auto* found = w->FindObjectOfType<AppsFlyerManger>(true)) return found;
    return w->CreateObject("MyAppsFlyerManager")->AddComponent<AppsFlyerManger>();
}

}  // namespace qm
