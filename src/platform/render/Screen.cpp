/*
 * Keeps the screen's size and safe area, refusing a size below 1 pixel and leaving the old one in
 * place.
 */
#include "platform/render/Screen.hpp"

#include "platform/core/Log.hpp"

namespace platform {

Rect Screen::safeArea() const {
    // A set area stays as given when the size changes; without one, a 720 x 1280 screen gives (0,
    // 0, 720, 1280).
    if (hasSafeArea_) return safeArea_;
    return Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

bool Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        LogError("Screen: size {} x {} refused; it stays {} x {}", width, height, width_, height_);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool Screen::SetResolution(int width, int height, bool fullScreen) {
    // A refused size leaves the full-screen flag alone too.
    if (!SetSize(width, height)) return false;
    fullScreen_ = fullScreen;
    return true;
}

void Screen::SetSafeArea(const Rect& area) {
    safeArea_ = area;
    hasSafeArea_ = true;
}

}  // namespace platform
