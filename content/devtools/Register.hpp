#pragma once
// The developer tools' templates and scenes: the developer scene "EnemyTestScene" (the battle's
// managers with the enemy test panel, the damage meter's labels, the lobby test host, the
// services harness, the frame counter and the database test) and the older enemy engines'
// fixtures.
namespace platform {
class World;
}

namespace content::devtools {

void Register(platform::World& world);

}  // namespace content::devtools
