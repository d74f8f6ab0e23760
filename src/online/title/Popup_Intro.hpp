#pragma once
// Popup_Intro: the intro shown once per installation. Touches are refused for the first 2 s;
// after that the skip button, the back key or the end of the intro animation marks the intro
// seen and starts the sign-in chain.
#include "platform/core/Component.hpp"

namespace qm {

class AnimationFunction;

class Popup_Intro : public platform::Component {
public:
    static constexpr float kTouchDelay = 2.0f;

    platform::Ref<AnimationFunction> _animFunc;
    bool _bTouch = false;

    Popup_Intro();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetData();
    void EnableTouch();
    void BtnSkip();
};

}  // namespace qm
