#pragma once
// WarningRange: a ground marker. A projectile's marker fills up under the landing point; a
// pooled marker shows where a burrowed enemy resurfaces and calls it back when its time is up.
#include <functional>

#include "foundation/core/Poolable.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class WarningRange : public Poolable {
public:
    platform::Transform* _transWarning = nullptr;  // the fill child
    std::function<void()> _actionFinish;
    platform::Vector3 _vec3OriScale{0, 0, 0};
    bool _bUse = false;
    float _fActionStartTime = 0;

    WarningRange();
    void SetWarningRange_Bullet(const platform::Vector3& point, float fFillTime, const platform::Vector3& range,
                                std::function<void()> callback, bool bGameObjDisable);
    void SetWarningRange_Char(const platform::Vector3& point, std::function<void()> callback, float fRadius,
                              float fActionTime);
    void Play();
    void DisableObj();
    void OnDisable() override;
    void OnDestroy() override { CancelInvoke(); }

private:
    platform::Routine IEFill(platform::Vector3 point, float t, platform::Vector3 range, std::function<void()> callback,
                             bool bGameObjDisable);
    int _iUse = 0;  // bumped per use, so a fill of an earlier use stops
};

}  // namespace qm
