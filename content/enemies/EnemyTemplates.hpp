#pragma once
// Builders of the simple walking enemy (hit, body and melee relays, navigation agent,
// animator, renderer, fire point), for the shipped templates and for tests.
#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyEnums.hpp"

namespace qm {
class Enemy;
}

namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace content::enemies {

struct DummySpec {
    int iEnemyNo = 0;
    float fScale = 1;
    float fHitRadius = 0.75f;
    float fBodyTickTime = 0;  // <= 0: the battle default
    qm::EnemyDeadSpecialType eDeadSpecial = qm::EnemyDeadSpecialType::NONE;
    std::vector<float> listDeadSpecialValue;
};

// "Enemy_<number>".
std::string EnemyTemplateName(int no);

platform::GameObject* BuildDummyEnemy(platform::World& world, platform::Transform* parent, const DummySpec& spec);

// The shared enemy object (relays, agent, animator with `controller`, renderer, fire point) with
// the kind component that `addKind` adds to the root.
platform::GameObject* BuildEnemy(platform::World& world, platform::Transform* parent, const DummySpec& spec,
                                 const std::string& controller,
                                 const std::function<qm::Enemy*(platform::GameObject*)>& addKind);

// A pooled effect object; `life` > 0 returns it to its pool after that many seconds.
platform::GameObject* BuildEffect(platform::World& world, platform::Transform* parent, const char* name, float life);

// Template names of the enemy effects.
inline constexpr const char* kSpawnEffect = "Effect_EnemySpawn";
inline constexpr const char* kShieldEffect = "Effect_EnemyShield";
inline constexpr const char* kAtkUpEffect = "Effect_EnemyAtkUp";

}  // namespace content::enemies
