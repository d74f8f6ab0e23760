#pragma once
// Bullet_Warning: the warning of a projectile: a ground marker, an aim line or only a timer.
// When its time is up it hands the warning point back to the projectile.
#include <functional>

#include "foundation/audio/SoundName.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class WarningRange;
class WarningLineRenderer;

class Bullet_Warning : public platform::Component {
public:
    int _iType = 0;  // 0 ground marker, 1 aim line, other: timing only
    float _fDurationTime = 0;  // <= 0: lasts until hidden
    bool _bRangeGage = false;
    platform::Vector3 _vec3Range{1, 1, 1};
    platform::Ref<WarningRange> _range;
    platform::Ref<WarningLineRenderer> _line;
    SoundNameFX _soundRange = SoundNameFX::fx_no_sound;
    std::function<void(const platform::Vector3&)> _actionFinish;
    platform::Vector3 _vec3WarningPos{0, 0, 0};

    Bullet_Warning();
    // Also cancels a finish still pending from the projectile's previous use.
    void Init();
    void SetWarning(std::function<void(const platform::Vector3&)> callback);
    void SetWarning(const platform::Vector3& point, std::function<void(const platform::Vector3&)> callback);
    void DisableWarning();
    void FinishAction();
    void OnDisable() override { CancelInvoke(); }
    void OnDestroy() override { CancelInvoke(); }
};

}  // namespace qm
