#pragma once
// The World's controllers, read from the packaged resources once and shared.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.hpp"

namespace platform {

class World;

class AnimatorControllerLibrary {
public:
    explicit AnimatorControllerLibrary(World& world) : world_(&world) {}

    // The controller of a resource path such as "Animation/Player"; null, with an error in
    // the log naming the path and the fault, when it is missing or malformed.
    std::shared_ptr<const AnimatorController> Load(std::string_view path);
    // Content may also register controllers built in code.
    void Register(std::string path, AnimatorController controller);

private:
    World* world_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
};

}  // namespace platform
