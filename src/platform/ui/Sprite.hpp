#pragma once
// Sprites are names in atlases: the headless layer keeps which sprites exist, not pixels.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace platform {

struct Sprite {
    std::string name;
    std::string atlas;  // empty for a sprite made in code
    Vector2 size{0, 0};  // pixels, when the manifest gives them
};
using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // The sprite of exactly that name, or none.
    SpritePtr GetSprite(std::string_view spriteName) const;
    const std::vector<SpritePtr>& sprites() const { return sprites_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // Adds a sprite; a second one of the same name replaces the first.
    void Add(std::string spriteName, Vector2 size = {0, 0});

private:
    std::string name_;
    std::vector<SpritePtr> sprites_;
};
using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

}  // namespace platform
