#include "battle/Roulette.hpp"

#include "platform/core/Transform.hpp"

namespace qm {

void Roulette::SetData(const std::vector<int32_t>& /*list*/, int32_t iSelect) {
    // One spin at a time: two would add their speeds.
    StopCoroutine(_spin);
    _fSpeed = 0;
    _spin = StartCoroutine(IESpin(static_cast<float>(iSelect) * 60.0f + 3600.0f));
}

platform::Routine Roulette::IESpin(float v) {
    co_yield platform::WaitForSeconds{kStartWait};
    while (v > kStopSpeed) {
        _fSpeed = v;
        transform()->Rotate(platform::Vector3{0, 0, 1}, v);
        v *= kDecay;
        co_yield nullptr;
    }
    _fSpeed = 0;
}

}  // namespace qm
