#pragma once
// The battle's collision layers and tags, matched by exact name by the battle rules.
#include <array>
#include <string_view>

namespace platform {
class GameObject;
class World;
}

namespace content::battle {

struct LayerSlot {
    int index;
    std::string_view name;
};

// "Floor": walkable ground (pointer and camera rays); "Wall" and "TransparentWall": line of
// sight; "EnemyTarget": the enemies' hit colliders; "Player" and "Enemy": the bodies;
// "BuildingTransparent": the trigger carried with the player, which pairs with buildings only;
// "PlayerBullet" and "EnemyBullet": the two sides' projectiles; "CameraBox": the rooms' camera
// areas and the camera's view-edge markers, which meet only each other; "Gate": the rooms' exit
// gates, which meet only the player; "Relic": the relic objects' colliders, which meet neither
// one another nor the player's projectiles. Layers that never act on each other do not pair, so a
// crowded room tests only the contacts that matter. The World defines them when the content
// registers, before any scene or template builds, since builders look layers up by name.
inline constexpr int kBuildingTransparentLayer = 14;
inline constexpr int kCameraBoxLayer = 18;
inline constexpr int kGateLayer = 19;
inline constexpr int kRelicLayer = 24;
inline constexpr std::array<LayerSlot, 12> kBattleLayers = {{{8, "Floor"},
                                                             {9, "Wall"},
                                                             {10, "TransparentWall"},
                                                             {11, "EnemyTarget"},
                                                             {12, "Player"},
                                                             {13, "Enemy"},
                                                             {kBuildingTransparentLayer, "BuildingTransparent"},
                                                             {15, "PlayerBullet"},
                                                             {16, "EnemyBullet"},
                                                             {kCameraBoxLayer, "CameraBox"},
                                                             {kGateLayer, "Gate"},
                                                             {kRelicLayer, "Relic"}}};

// Tags of the battle: "wall" (lower case) on walls and buildings, "EnemyBulletBlock" on what
// stops enemy projectiles, "ProjectileCol" on enemy projectiles' colliders, "OffsetBox" on the
// rooms' camera boxes.
inline constexpr std::array<std::string_view, 6> kBattleTags = {
    "Player", "Enemy", "wall", "EnemyBulletBlock", "ProjectileCol", "OffsetBox"};

void DefineBattleLayers(platform::World& world);

// Puts `go` on the named battle layer when the World defines it (a world without the battle's
// layers keeps the object where it is).
void PutOnLayer(platform::GameObject* go, std::string_view layer);

}  // namespace content::battle
