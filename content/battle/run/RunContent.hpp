#pragma once
// The battle's in-run content: effect and drop templates with their pool capacities, the
// floating texts, and the managers that use them.
#include "platform/core/World.hpp"

namespace qm {
class IndicatorManager;
}

namespace content::battle {

inline constexpr const char* kDropGold = "Drop_Gold";
inline constexpr const char* kDropSoul = "Drop_Soul";
inline constexpr const char* kDropHp = "Drop_Hp";
inline constexpr const char* kDropEquip = "Drop_Equip";
inline constexpr const char* kDropMaterial = "Drop_Material";
inline constexpr const char* kHitEffect = "Effect_Hit";
inline constexpr const char* kCriticalEffect = "Effect_Critical";
inline constexpr const char* kSkillHitEffect = "Effect_SkillHit";
inline constexpr const char* kWallHitEffect = "Effect_ProjectileWall";
inline constexpr const char* kBulletEndEffect = "Effect_EnemyBulletEnd";
inline constexpr const char* kStateEffects[6] = {"Effect_State_Burn",  "Effect_State_Frozen",
                                                 "Effect_State_Poison", "Effect_State_Stun",
                                                 "Effect_State_Invincible", "Effect_State_AtkUp"};

inline constexpr const char* kFloatingText = "FloatingText";
inline constexpr const char* kFloatingTextDebuff = "FloatingText_Debuff";

void RegisterRunContent(platform::World& world);
// The pool manager and the effect manager with its templates and single effects.
void AddEffectManager(platform::World& world);
void AddItemManager(platform::World& world);
// The four NPCs, hidden until a room calls for one, and their tables.
void AddCharacterManager(platform::World& world);
// The off-screen arrows by type (0 gate, 1 enemy, 3 boss) on a canvas of their own.
void AddIndicators(platform::World& world, qm::IndicatorManager* manager);
void AddIndicatorManager(platform::World& world);
// The floating texts' canvas and manager.
void AddTextEffectManager(platform::World& world);
// The see-through trigger carried with the player (buildings between it and the camera).
void AddBuildingTransparency(platform::World& world);
// The marker under the player that turns with the joystick.
void AddDirectionIndicator(platform::World& world);

}  // namespace content::battle
