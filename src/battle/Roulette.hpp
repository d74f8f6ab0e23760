#pragma once
// Roulette: a spinning wheel of icons for a screen to bind. A spin waits, then turns the wheel
// about z by a per-frame speed that decays until it is negligible.
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Roulette : public platform::Component {
public:
    static constexpr float kStartWait = 2.0f;
    static constexpr float kDecay = 0.96f;
    static constexpr float kStopSpeed = 0.01f;

    std::vector<platform::Ref<platform::GameObject>> _imgIcon;  // editor-set icon images

    void Start() override { SetData({}, 0); }
    // The list is not read; iSelect picks the start speed.
    void SetData(const std::vector<int32_t>& list, int32_t iSelect);
    // Degrees the next turning frame rotates by (0 while no spin has started).
    float Speed() const { return _fSpeed; }

private:
    platform::Routine IESpin(float v);
    platform::Coroutine _spin;
    float _fSpeed = 0;
};

}  // namespace qm
