#pragma once
// The character skill's content: one skill object template per skill number ("Skill_1" to
// "Skill_10", with its marker shape, aim size, enemy states, speeds and durations), the wave
// template of the sound waves, the circle and line aim markers, and the skill controller wired
// to them.
namespace platform {
class Transform;
class World;
}  // namespace platform

namespace qm {
class SkillManager;
}

namespace content::abilities {

// The battle's skill controller under `parent`, with its templates and markers (the templates
// are registered on the first call).
qm::SkillManager* AddSkillManager(platform::World& world, platform::Transform* parent);

}  // namespace content::abilities
