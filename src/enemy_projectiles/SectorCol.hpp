#pragma once
// SectorCol: a flat sector marker on the ground drawn with three radially filled images; its inner
// fill grows to full size over _fTotalTime, then the callbacks run. Pooled by the effect manager.
#include <functional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class Image;
}

namespace qm {

class SectorCol : public platform::Component {
public:
    platform::Ref<platform::Image> _imgChild;
    platform::Ref<platform::Image> _imgMask;
    platform::Ref<platform::Image> _imgWarning;
    float _fTotalTime = 0;
    float _fRangeAngle = 0;
    float _fDistance = 0;
    std::vector<std::function<void()>> _actions;
    float _fOriAngle = 0;  // (180 - opening) / 2: the turn that centres the fill on the facing

    void SetSector(const platform::Vector3& position, const platform::Vector3& target, float distance, float angle,
                   float fillTime, std::vector<std::function<void()>> callbacks);
    void StartSector();
    bool CollisionCheck(const platform::Vector3& targetPoint, float targetRadius) const;
    void Disable();

private:
    platform::Routine IEFill();
};

}  // namespace qm
