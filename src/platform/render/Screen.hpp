#pragma once
// The World's screen: size in pixels (portrait 1080 x 1920 unless set), density, the safe
// area not covered by a notch or rounded corners, and the sleep time-out.
#include "platform/core/Math.hpp"

namespace platform {

class World;

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    explicit Screen(World&) {}

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    bool fullScreen() const { return fullScreen_; }
    // The safe area in pixels; the whole screen unless one was set.
    Rect safeArea() const;
    int sleepTimeout() const { return sleepTimeout_; }

    // The device's size (tests and the player). A size below 1 pixel is refused, with an error.
    bool SetSize(int width, int height);
    // The game's resolution request; same rules as SetSize.
    bool SetResolution(int width, int height, bool fullScreen);
    void SetDpi(float dpi) { dpi_ = dpi; }
    // Kept as given in pixels; cleared again by ResetSafeArea.
    void SetSafeArea(const Rect& area);
    void ResetSafeArea() { hasSafeArea_ = false; }
    void SetSleepTimeout(int value) { sleepTimeout_ = value; }

private:
    int width_ = 1080;
    int height_ = 1920;
    float dpi_ = 420;
    bool fullScreen_ = true;
    bool hasSafeArea_ = false;
    Rect safeArea_;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace platform
