#pragma once
// Slime templates on the pattern engine: one pattern list per kind of behaviour, chosen per
// enemy number, with the animation controller whose clips call the engine's events.
#include <string>
#include <vector>

#include "enemies/EnemyPatternData.hpp"

namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace content::enemies {

struct DummySpec;

enum class SlimeKind { DASH, FIRE, FIRE_BURROW, MELEE, JUMP };

struct SlimeSpec {
    SlimeKind eKind = SlimeKind::DASH;
    std::string strController;
    std::vector<qm::EnemyPatternData> listPattern;
    int iFireEvents = 0;  // fire indices the attack clips call: 0 .. iFireEvents - 1
};

// The behaviour of an enemy number; an unknown number walks and dashes.
SlimeKind SlimeKindOf(int iEnemyNo);
SlimeSpec MakeSlimeSpec(SlimeKind kind, int iEnemyNo);
// Why the description cannot run ("" when it can): invalid pattern data or a fire event past a list.
std::string ValidateSlimeSpec(const SlimeSpec& spec, int firePoints);
platform::GameObject* BuildSlime(platform::World& world, platform::Transform* parent, const DummySpec& body,
                                 const SlimeSpec& spec);

}  // namespace content::enemies
