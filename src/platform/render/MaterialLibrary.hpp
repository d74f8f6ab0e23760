#pragma once
// The World's material assets by resource path ("Material/dissolve/dissolve_mat"): a JSON
// text asset {"shader": "...", "colors": {"_Color": [r, g, b, a]}, "floats": {"_Level": 0}}
// or a material registered by content code. Each path gives one shared asset.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Material.hpp"

namespace platform {

class World;

class MaterialLibrary {
public:
    explicit MaterialLibrary(World& world) : world_(&world) {}

    // The shared asset; null, with an error naming the path, when there is none.
    std::shared_ptr<Material> Load(std::string_view path);
    void Register(std::string path, Material material);

private:
    World* world_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> cache_;
};

}  // namespace platform
