#pragma once
// Seam until the projectile helpers land: the spinner's fields and the operations the special
// projectiles call; it only spins endlessly while not stopped.
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

class Bullet_Rotation : public platform::Component {
public:
    float _fRotationSpeed = 0;  // degrees per second
    float _fRotationAngle = 0;  // 0: endless spin
    bool _bRotationRight = true;
    bool _bUseEnable = true;
    platform::Vector3 _vec3RotationAxis{0, 1, 0};
    float _fRotationSpeedCoe = 1;
    bool _bStop = false;
    bool _bFinish = false;
    bool _bStart = false;
    int RotationDir = 1;

    void Init() {
        _bStart = _bStop = _bFinish = false;
        _fRotationSpeedCoe = 1;
        RotationDir = _bRotationRight ? 1 : -1;
    }
    void SpeedCoe(float coe) { _fRotationSpeedCoe = coe; }
    void Stop() { _bStop = true; }
    void Play() { _bStop = false; }

    void OnEnable() override {
        if (_bUseEnable) Init();
    }
    void Update() override {
        if (_bStop || _bFinish) return;
        _bStart = true;
        transform()->Rotate(_vec3RotationAxis,
                            _fRotationSpeed * _fRotationSpeedCoe * platform::Time::deltaTime() * RotationDir, false);
    }
};

}  // namespace qm
