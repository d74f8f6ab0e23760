#pragma once
// The World's quality settings: what the renderer would draw of shadows. Headless, so it is
// state only; the options screen and the battle read and set it.
namespace platform {

class World;

enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
public:
    explicit QualitySettings(World&) {}

    ShadowQuality shadows = ShadowQuality::All;
};

}  // namespace platform
