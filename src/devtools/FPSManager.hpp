#pragma once
// FPSManager: a frame-rate label. Over intervals of UpdateInterval seconds it averages the
// per-frame rate samples (unscaled rate: time scale / scaled frame time), clamps the interval's
// rate to 0..300 and keeps a running mean of all finished intervals; the label shows the
// current rate, the mean or both from a table of texts made once. At start it hides its own
// object, so it measures only once something shows it again.
#include <array>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class FPSManager : public platform::Component {
public:
    enum class Modes { Instant = 0, MovingAverage = 1, InstantAndMovingAverage = 2 };

    platform::Ref<platform::Text> _text;
    float UpdateInterval = 0.3f;
    Modes Mode = Modes::Instant;
    float _framesAccumulated = 0;
    float _framesDrawnInTheInterval = 0;
    float _timeLeft = 0;
    int _currentFPS = 0;
    int _totalFrames = 0;
    int _average = 0;

    // Entry i is i with at least two digits: "00" .. "300".
    static const std::array<std::string, 301>& StringsFrom00To300();

    void Start() override;
    void Update() override;

    // One frame of `deltaTime` scaled seconds at `timeScale` (Update's work, for tests).
    void Sample(float deltaTime, float timeScale);
    std::string LabelText() const;

private:
    bool started_ = false;
};

}  // namespace qm
