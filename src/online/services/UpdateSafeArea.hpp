#pragma once
// UpdateSafeArea: the screen's safe area in pixels; in the engine's editor it can stand in
// for a few notched phones.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

enum class SimDevice : int32_t { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };

class UpdateSafeArea : public platform::Component {
public:
    static inline SimDevice Sim = SimDevice::None;

    // Portrait, then landscape, as fractions of the screen.
    static inline const platform::Rect NSA_iPhoneX[2] = {
        {0.f, 102.f / 2436.f, 1.f, 2202.f / 2436.f}, {132.f / 2436.f, 63.f / 1125.f, 2172.f / 2436.f, 1062.f / 1125.f}};
    static inline const platform::Rect NSA_iPhoneXsMax[2] = {
        {0.f, 102.f / 2688.f, 1.f, 2454.f / 2688.f}, {132.f / 2688.f, 63.f / 1242.f, 2424.f / 2688.f, 1179.f / 1242.f}};
    static inline const platform::Rect NSA_Pixel3XL_LSL[2] = {{0.f, 0.f, 1.f, 2789.f / 2960.f},
                                                              {0.f, 0.f, 2789.f / 2960.f, 1.f}};
    static inline const platform::Rect NSA_Pixel3XL_LSR[2] = {{0.f, 0.f, 1.f, 2789.f / 2960.f},
                                                              {171.f / 2960.f, 0.f, 2789.f / 2960.f, 1.f}};

    platform::Rect GetSafeArea();
};

}  // namespace qm
