#pragma once
// A projector that casts its material onto the ground (danger areas, range markers).
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

namespace platform {

class Projector : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 10;
    float fieldOfView = 60;
    float aspectRatio = 1;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    int ignoreLayers = 0;
    std::shared_ptr<Material> material;
};

}  // namespace platform
