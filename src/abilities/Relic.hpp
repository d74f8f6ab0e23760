#pragma once
// Relic: the base of every relic effect object. The relic manager pools the objects by kind,
// gives each its kind's tuning asset and its damage, and starts it through one of the FireRelic
// forms; a kind overrides only what it needs, everything else does nothing.
#include <cstdint>

#include "foundation/RelicTemper.hpp"
#include "foundation/lookups/RelicValueAsset.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace qm {

class Enemy;
class Player;

class Relic : public platform::Component {
  public:
    RelicTemper _eTemper = RelicTemper::NO_RELIC;  // set on the template; the pool finds objects by it
    RelicDataScriptableObject* _data = nullptr;    // the kind's tuning asset (owned by the relic manager)
    int32_t _iAt = 0;
    int32_t _iRelicCount = 0;
    bool _bUsed = false;

    virtual void SetAttackDmg(int32_t iAt) { _iAt = iAt; }
    virtual void ChangeData(RelicDataScriptableObject* data) { _data = data; }
    virtual void SetRelicCount(int32_t iCount) { _iRelicCount = iCount; }
    virtual void FireRelic(Player* /*player*/) {}
    virtual void FireRelic(Player* /*player*/, const platform::Vector3& /*direction*/) {}
    virtual void FireRelic(Player* /*player*/, platform::Transform* /*trans*/) {}
    virtual void FireRelic(platform::Transform* /*trans*/) {}
    virtual void FireRelic(const platform::Vector3& /*position*/) {}
    virtual void FireRelic(const platform::Vector3& /*position*/, const platform::Vector3& /*direction*/) {}
    virtual void FireRelic(const platform::Vector3& /*position*/, float /*value*/) {}
    virtual void FireRelic(Enemy* /*enemy*/) {}
    virtual void FireRelic(platform::Collider* /*collider*/) {}
    virtual void DisableEffect() {}
    virtual void EnableEffect() {}
    virtual void Stop() {}
    virtual void Play() {}
    virtual float GetValue() { return 0; }
    virtual float GetValue2() { return 0; }
    virtual float GetValue3() { return 0; }
    virtual int32_t GetAt() { return _iAt; }

    RelicDataScriptableObject* GetData() const { return _data; }
    bool IsUsed() const { return _bUsed; }
    void OnDestroy() override { CancelInvoke(); }
};

}  // namespace qm
