#pragma once
// Small helpers shared by the relic effect objects that move, tick or stand in the room: the
// kind's values read safely, the routine scheduler, the relic hit and the sound.
#include <cstdint>
#include <string>
#include <vector>

#include "abilities/Relic.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/CollisionManager.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace qm::relic_field {

// Tuning value v[i] and derived value r[i] of the object's asset; 0 when the asset has none.
inline float V(const Relic& r, size_t i) {
    const RelicDataScriptableObject* d = r.GetData();
    return d && i < d->_listRelicValue.size() ? d->_listRelicValue[i] : 0.0f;
}
inline float R(const Relic& r, size_t i) {
    const RelicDataScriptableObject* d = r.GetData();
    return d && i < d->_listReturnValue.size() ? d->_listReturnValue[i] : 0.0f;
}

// The float to 32-bit integer conversion toward zero of the damage rules.
inline int32_t Trunc(float x) { return static_cast<int32_t>(x); }

// A per-frame routine owned by the object: dropped once the object is hidden.
inline void StartRoutine(platform::Component& owner, platform::Routine routine) {
    if (CoroutineManager::_this) CoroutineManager::_this->StartUpdateCoroutine(std::move(routine), owner.gameObject());
}

inline void RelicHit(Relic* relic, platform::Collider* col) {
    if (CollisionManager::_this) CollisionManager::_this->CollisionRelicToEnemy(relic, col, true);
}

inline bool HasTag(const platform::Collider* col, const char* tag) {
    return col && col->gameObject()->CompareTag(tag);
}

inline void Sound(const char* name) {
    if (!AudioManager::_this) return;
    // The names are longer than a short string holds: one buffer, reused, so a shot made every
    // frame allocates nothing.
    static std::string buffer;
    buffer.assign(name);
    AudioManager::_this->PlaySFX(buffer);
}

inline void Show(const platform::Ref<platform::GameObject>& go, bool bShow) {
    if (go) go->SetActive(bShow);
}
inline bool Shown(const platform::Ref<platform::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace qm::relic_field
