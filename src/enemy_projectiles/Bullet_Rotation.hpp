#pragma once
// Bullet_Rotation: turns its object about an axis, endlessly, by a limited angle, or swinging
// out and back with pauses, raising an event at each phase.
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Bullet_Rotation : public platform::Component {
public:
    // ---- set on the template
    float _fRotationSpeed = 0;  // degrees per second
    float _fRotationAngle = 0;  // one turn or swing; 0: endless spin
    bool _bRotationRight = true;
    bool _bRotationDirectionRandom = false;
    bool _bRotationBack = false;
    bool _bRotationBackLoop = false;
    bool _bUseEnable = true;
    platform::Vector3 _vec3RotationAxis{0, 1, 0};
    float _fRotationStartDelay = 0;
    float _fRotationBackDelay = 0;
    platform::Ref<platform::GameObject> _goRightEffect;
    platform::Ref<platform::GameObject> _goLeftEffect;
    std::function<void()> _eventRotationStartBefore;
    std::function<void()> _eventRotationStart;
    std::function<void()> _eventRotationBackStart;
    std::function<void()> _eventRotationFinish;
    std::function<void()> _eventRotationStartEnd;
    std::function<void()> _eventRotationBackStartEnd;

    // ---- state
    platform::Transform* _myTransform = nullptr;
    platform::Vector3 _vec3OriForward{0, 0, 1};
    float _fRotationDelay = 0;
    float _fRotationDelay_Back = 0;
    float _fRotation = 0;
    float _fRotationSpeedCoe = 1;
    int _iRotationCount = 0;
    int _iBackState = 0;  // 0 out, 1 back, 2 pause after out, 3 pause after back
    bool _bStop = false;
    bool _bFinish = false;
    bool _bStart = false;
    int RotationDir = 1;

    Bullet_Rotation();

    void Init();
    void SpeedCoe(float coe) { _fRotationSpeedCoe = coe; }
    void Stop() { _bStop = true; }
    void Play() { _bStop = false; }

    void OnEnable() override {
        if (_bUseEnable) Init();
    }
    void Update() override;

private:
    void Turn(float degrees);
    static void Raise(const std::function<void()>& e) {
        if (e) e();
    }
    bool _bCaptured = false;
};

}  // namespace qm
