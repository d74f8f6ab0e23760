#pragma once
// A UI image: a sprite by name, tinted, optionally drawn in part by a fill amount.
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpritePtr sprite;  // none draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float v) { fillAmount_ = math::Clamp01(v); }
    // The sprite's size, when known.
    void SetNativeSize();
    const std::string& spriteName() const;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
