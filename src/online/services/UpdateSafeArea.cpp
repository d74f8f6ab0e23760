/*
 * Returns the safe area reported by the services, or in the editor a simulated one when Sim names
 * a device. The simulated area is stored as fractions and scaled to the current screen.
 */
#include "online/services/UpdateSafeArea.hpp"

#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/services/Services.hpp"

namespace qm {

platform::Rect UpdateSafeArea::GetSafeArea() {
    auto& services = world().Get<platform::Services>();
    platform::Rect safe = services.SafeArea();
    if (world().app().platform != "Editor" || Sim == SimDevice::None) return safe;
    const platform::Rect* nsa = nullptr;
    switch (Sim) {
        case SimDevice::iPhoneX: nsa = NSA_iPhoneX; break;
        case SimDevice::iPhoneXsMax: nsa = NSA_iPhoneXsMax; break;
        case SimDevice::Pixel3XL_LSL: nsa = NSA_Pixel3XL_LSL; break;
        case SimDevice::Pixel3XL_LSR: nsa = NSA_Pixel3XL_LSR; break;
        default: return safe;
    }
    auto& screen = world().Get<platform::Screen>();
    float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    // A square screen counts as landscape.
    const platform::Rect& r = screen.width() < screen.height() ? nsa[0] : nsa[1];
    // For iPhoneX at 1125 x 2436, y is 102 / 2436 * 2436 = 102 and the height 2202, leaving 132
    // pixels at the far end.
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

}  // namespace qm
