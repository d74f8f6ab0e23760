/*
 * Averages frame rates over short intervals and writes the result to a Text component. Start finds
 * the text and arms the counter; until then Update does nothing. Update passes the world's frame
 * time to Sample, which closes the interval once its time runs out and rewrites the label through
 * LabelText.
 */
#include "devtools/FPSManager.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/NumberText.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

const std::array<std::string, 301>& FPSManager::StringsFrom00To300() {
    static const std::array<std::string, 301> table = [] {
        std::array<std::string, 301> t;
        for (int i = 0; i < 301; ++i) t[static_cast<std::size_t>(i)] = NumberText::Padded(i, 2);
        return t;
    }();
    return table;
}

void FPSManager::Start() {
    _text = GetComponent<platform::Text>();
    if (!_text) {
        FunctionManager::Log("FPSCounter requires a GUIText component.");
        return;
    }
    started_ = true;
    _timeLeft = UpdateInterval;
    gameObject()->SetActive(false);
}

void FPSManager::Update() {
    if (!started_) return;
    const auto& t = world().time();
    Sample(t.deltaTime, t.timeScale);
}

void FPSManager::Sample(float deltaTime, float timeScale) {
    _framesDrawnInTheInterval += 1;
    // A frame with no time at all (paused and no step) adds no rate.
    if (deltaTime > 0) _framesAccumulated += timeScale / deltaTime;
    _timeLeft -= deltaTime;
    if (_timeLeft > 0) return;
    // Each sample is time scale over scaled frame time, so half speed with 0.01 s frames gives 0.5
    // / 0.01 = 50. The count was raised above, so the divisor is at least 1.
    const float rate = std::clamp(_framesAccumulated / _framesDrawnInTheInterval, 0.0f, 300.0f);
    _framesAccumulated = 0;
    _framesDrawnInTheInterval = 0;
    _timeLeft = UpdateInterval;
    _totalFrames += 1;
    _currentFPS = static_cast<int>(rate);
    // Raising _totalFrames first makes the first mean equal the first reading; 60 then 50 gives 60
    // + (-10) / 2 = 55.
    _average += (_currentFPS - _average) / _totalFrames;
    if (_text) _text->SetText(LabelText());
}

std::string FPSManager::LabelText() const {
    const auto& table = StringsFrom00To300();
    auto entry = [&](int i) { return table[static_cast<std::size_t>(std::clamp(i, 0, 300))]; };
    switch (Mode) {
        case Modes::MovingAverage: return entry(_average);
        case Modes::InstantAndMovingAverage: return entry(_currentFPS) + " / " + entry(_average);
        case Modes::Instant:
        default: return entry(_currentFPS);
    }
}

}  // namespace qm
