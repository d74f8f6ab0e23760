#include "platform/anim/AnimatorControllerLibrary.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    Resources resources(*world_);
    auto text = resources.LoadText(path);
    if (!text) {
        world_->Log(LogLevel::Error, fmt::format("Animator controller \"{}\" not found", path));
        return nullptr;
    }
    std::string error;
    auto controller = AnimatorController::Parse(*text, &error);
    if (!controller) {
        world_->Log(LogLevel::Error, fmt::format("Animator controller \"{}\" is malformed: {}", path, error));
        return nullptr;
    }
    if (controller->name.empty()) controller->name = std::string(path);
    auto shared = std::make_shared<const AnimatorController>(std::move(*controller));
    cache_.emplace(std::string(path), shared);
    return shared;
}

void AnimatorControllerLibrary::Register(std::string path, AnimatorController controller) {
    if (controller.name.empty()) controller.name = path;
    cache_[std::move(path)] = std::make_shared<const AnimatorController>(std::move(controller));
}

}  // namespace platform
