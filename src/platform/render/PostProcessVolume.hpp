#pragma once
// Post-processing as state: a volume applies its profile while enabled, and a camera's
// layer renders the volumes while enabled. Profiles are shared assets named by content.
#include <memory>
#include <string>

#include "platform/core/Component.hpp"

namespace platform {

struct PostProcessProfile {
    std::string name;
};

class PostProcessVolume : public Component {
public:
    bool isGlobal = true;
    float weight = 1;
    float priority = 0;
    std::shared_ptr<const PostProcessProfile> profile;
};

class PostProcessLayer : public Component {
public:
    int volumeLayer = 0;  // mask of the layers whose volumes apply
};

}  // namespace platform
