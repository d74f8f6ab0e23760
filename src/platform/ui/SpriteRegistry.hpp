#pragma once
// The packaged sprite atlases, by name (a World module). Manifests live in the content
// folder "Atlas": one JSON file per atlas, named after it, listing its sprites:
//   {"sprites": ["icon_gold", {"name": "icon_cash", "width": 64, "height": 64}]}
// A manifest that cannot be read is reported and skipped; the others still load.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.hpp"

namespace platform {

class World;

class SpriteRegistry {
public:
    static constexpr std::string_view kFolder = "Atlas";

    explicit SpriteRegistry(World& world);

    // The atlas of that name, or none (with a warning).
    SpriteAtlasPtr GetAtlas(std::string_view name);
    // A sprite of an atlas, or none.
    SpritePtr GetSprite(std::string_view atlas, std::string_view sprite);
    bool HasAtlas(std::string_view name);

    // Adds or replaces an atlas (content builders and tests).
    SpriteAtlasPtr Register(std::string name, const std::vector<std::string>& sprites);
    // Parses one manifest; false with `error` set when it is not one.
    static bool ParseManifest(std::string_view atlasName, std::string_view text, SpriteAtlas& out,
                              std::string* error);

private:
    void LoadOnce();

    World* world_;
    bool loaded_ = false;
    std::map<std::string, SpriteAtlasPtr, std::less<>> atlases_;
};

}  // namespace platform
