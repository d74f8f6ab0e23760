/*
 * Keeps an atlas's sprites in a list searched from the front by name, where adding never leaves
 * two of the same name.
 */
#include "platform/ui/Sprite.hpp"

namespace platform {

SpritePtr SpriteAtlas::GetSprite(std::string_view spriteName) const {
    for (const auto& s : sprites_)
        if (s->name == spriteName) return s;
    return nullptr;
}

void SpriteAtlas::Add(std::string spriteName, Vector2 size) {
    auto sprite = std::make_shared<Sprite>(Sprite{std::move(spriteName), name_, size});
    for (auto& s : sprites_)
        if (s->name == sprite->name) {
            // The new sprite takes over the old one's place; holders of the old pointer keep the
            // old sprite.
            s = std::move(sprite);
            return;
        }
    sprites_.push_back(std::move(sprite));
}

}  // namespace platform
