#pragma once
// A light source; on while the component and its object are.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
};

}  // namespace platform
