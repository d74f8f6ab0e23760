/*
 * Maps resource paths to shared, immutable controllers, reading and parsing each path at most
 * once. Failures are cached too, as null entries, so a missing or malformed controller costs one
 * read and one report however often it is asked for.
 */
#include "platform/anim/AnimatorControllerLibrary.hpp"

#include "platform/core/ContentFaults.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Load(std::string_view path) {
    // The entry found may be null, left by an earlier failure; only Register replaces it.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    Resources resources(*world_);
    auto text = resources.LoadText(path);
    if (!text) {
        world_->Get<ContentFaults>().Report(fmt::format("animation controller \"{}\" not found", path));
        cache_.emplace(std::string(path), nullptr);  // reported once
        return nullptr;
    }
    std::string error;
    auto controller = AnimatorController::Parse(*text, &error);
    if (!controller) {
        world_->Get<ContentFaults>().Report(fmt::format("animation controller \"{}\" is malformed: {}", path, error));
        cache_.emplace(std::string(path), nullptr);
        return nullptr;
    }
    if (controller->name.empty()) controller->name = std::string(path);
    auto shared = std::make_shared<const AnimatorController>(std::move(*controller));
    cache_.emplace(std::string(path), shared);
    return shared;
}

// Assigns rather than emplaces, so it overrides a cached controller or a cached failure. Holders
// of the earlier pointer keep the old controller alive.
void AnimatorControllerLibrary::Register(std::string path, AnimatorController controller) {
    if (controller.name.empty()) controller.name = path;
    cache_[std::move(path)] = std::make_shared<const AnimatorController>(std::move(controller));
}

}  // namespace platform
