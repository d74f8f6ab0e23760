/*
 * Holds the ambient light and fog values as plain public state with defaults; nothing here checks
 * a value or reacts to a change.
 */
#pragma once
// The World's scene-wide lighting settings.
#include "platform/core/Math.hpp"

namespace platform {

class World;

enum class AmbientMode { Skybox, Trilight, Flat };

class RenderSettings {
public:
    explicit RenderSettings(World&) {}

    // Switching the mode leaves the three colours and the intensity as they were.
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
};

}  // namespace platform
