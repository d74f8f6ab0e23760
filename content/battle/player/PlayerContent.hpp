#pragma once
// The player's side of the battle scene: one player template per character, the spawn portal,
// the revive, debuff and hit effects, the joystick, the head-up bars with their ammunition
// pip, and the camera rig with its four view markers.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class World;
}

namespace content::battle {

// A character's template name is "Player_" + its number.
struct PlayerTemplate {
    std::string_view no;
    float moveSpeed;  // distance per physics step at full deflection
};
const std::vector<PlayerTemplate>& PlayerTemplates();
std::string PlayerTemplateName(std::string_view no);

// Registers the templates above.
void RegisterPlayer(platform::World& world);
// Builds the player's managers into the scene being built: equipment and epic options, the
// player manager with every character's object, the joystick and bars on their canvas, and
// the camera rig.
void AddPlayerManagers(platform::World& world);
// "PlayerTestScene": the player alone in one flat room, for input scripts (a developer scene).
void RegisterPlayerTestScene(platform::World& world);

}  // namespace content::battle
