/*
 * Shows a projectile's warning and calls back when its time is up. SetWarning stores the callback
 * and the point, turns on the marker or line and schedules FinishAction, which hides the display
 * and passes the stored point to the callback.
 */
#include "enemy_projectiles/Bullet_Warning.hpp"

#include "enemy_projectiles/WarningLineRenderer.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

// Invoke refers to the method by this name, so the string must match the one used in SetWarning.
Bullet_Warning::Bullet_Warning() { RegisterMethod("FinishAction", &Bullet_Warning::FinishAction); }

void Bullet_Warning::Init() {
    CancelInvoke();
    _actionFinish = nullptr;
    if (_iType == 1)
        if (auto* line = _line.get()) line->Init();
}

void Bullet_Warning::SetWarning(std::function<void(const Vector3&)> callback) {
    SetWarning(transform()->position(), std::move(callback));
}

void Bullet_Warning::SetWarning(const Vector3& point, std::function<void(const Vector3&)> callback) {
    _actionFinish = std::move(callback);
    _vec3WarningPos = point;
    if (_iType == 1) {
        if (auto* line = _line.get()) {
            line->gameObject()->SetActive(true);
            line->WarningMarkerShoot(transform()->parent());
        }
    } else if (_iType == 0) {
        if (auto* range = _range.get()) {
            range->gameObject()->SetActive(true);
            // Without the gauge the marker is given a duration of 0, while FinishAction still
            // follows _fDurationTime.
            range->SetWarningRange_Bullet(point, _bRangeGage ? _fDurationTime : 0, _vec3Range, nullptr, false);
        }
    } else {
        if (_fDurationTime > 0) Invoke("FinishAction", _fDurationTime);
        return;
    }
    if (_soundRange != SoundNameFX::fx_no_sound)
        if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(std::string(ToString(_soundRange)), point);
    if (_fDurationTime > 0) Invoke("FinishAction", _fDurationTime);
}

void Bullet_Warning::DisableWarning() {
    if (_iType == 0) {
        if (auto* range = _range.get()) range->gameObject()->SetActive(false);
    } else if (_iType == 1) {
        if (auto* line = _line.get()) line->gameObject()->SetActive(false);
    }
}

void Bullet_Warning::FinishAction() {
    DisableWarning();
    // The callback is copied first, so it keeps running intact even if it leads to Init, which
    // clears _actionFinish.
    if (auto finish = _actionFinish) finish(_vec3WarningPos);
}

}  // namespace qm
