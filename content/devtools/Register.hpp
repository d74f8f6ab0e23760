#pragma once
namespace platform {
class World;
}

namespace content::devtools {

// The developer tools' templates and scenes.
void Register(platform::World& world);

}  // namespace content::devtools
