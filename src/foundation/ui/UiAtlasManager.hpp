#pragma once
// UiAtlasManager: holds a relic atlas on a UI object; nothing reads it.
#include "platform/core/Component.hpp"
#include "platform/ui/Sprite.hpp"

namespace qm {

class UiAtlasManager : public platform::Component {
public:
    platform::SpriteAtlasPtr _atlRelic;
};

}  // namespace qm
