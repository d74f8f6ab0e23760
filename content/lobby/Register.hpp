#pragma once
// The lobby scene "MainScene" and its templates.
namespace platform {
class World;
}
namespace content::lobby {
void Register(platform::World& world);
}
