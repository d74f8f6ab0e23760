/*
 * The helpers here pass hits, sounds and routines on to manager singletons and do nothing when the
 * manager is absent. The two flight routines hold a Ref to their skill and test it after each
 * wait, so they end quietly if the object is destroyed in mid-flight.
 */
#include "abilities/Skill.hpp"

#include <algorithm>

#include "battle/CollisionManager.hpp"
#include "battle/Player.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

// Registered here so that derived kinds can schedule DisableObj by name; being virtual, the call
// reaches their override.
Skill::Skill() {
    RegisterMethod("DisableObj", &Skill::DisableObj);
}

void Skill::SetPlayer(Player* player) {
    _player = player;
}

void Skill::PlaySound(const std::string& name) const {
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX(name, false, std::function<void()>());
}

void Skill::HitCollider(platform::Collider* col) {
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionSkillToEnemy(this, col);
}

void Skill::HitArea(const platform::Vector3& centre, float fRadius) {
    if (CollisionManager* rules = CollisionManager::_this.get())
        rules->CollisionSphereSkillToEnemy(this, centre, fRadius);
}

void Skill::StartOnScheduler(platform::Routine routine) {
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), gameObject());
}

void Skill::DisableObj() {
    gameObject()->SetActive(false);
}

platform::Routine Skill::IEStraight(platform::Ref<Skill> self, platform::Vector3 dir, float fSpeed,
                                    float fStopDis) {
    bool first = true;
    float left = fStopDis;
    while (self) {
        const float d = fSpeed * platform::Time::deltaTime();
        // The first pass pays for a step without moving, which makes the distance come out right.
        // With 1 unit per frame and a stop distance of 3, the object moves in passes two, three
        // and four and is switched off after 3 units. A stop distance of zero or less means no
        // limit.
        if (first) {
            first = false;
            if (fStopDis > 0) left -= d;
        } else {
            self->transform()->SetPosition(self->transform()->position() + dir * d);
            if (fStopDis > 0) {
                if (left <= 0) {
                    self->gameObject()->SetActive(false);
                    co_return;
                }
                left -= d;
            }
        }
        co_yield nullptr;
    }
}

platform::Routine Skill::IEBezier(platform::Ref<Skill> self, platform::Vector3 start,
                                  platform::Vector3 target, platform::Vector3 centre, float /*fDistance*/,
                                  float fFlyingTime, SkillActions actions) {
    float t = 0;
    while (self) {
        // The clamp makes the last step land exactly on the target. With a flying time of 2 and
        // frames of 0.5 seconds, t runs 0.25, 0.5, 0.75, 1; a time of zero or less jumps there at
        // once.
        t = fFlyingTime > 0 ? std::min(t + platform::Time::deltaTime() / fFlyingTime, 1.0f) : 1.0f;
        self->transform()->SetPosition(FunctionManager::BezierCurve(t, start, centre, target));
        if (t >= 1) {
            // Reached only on arrival: if the skill object is lost earlier, the actions are not
            // called.
            for (const auto& action : actions)
                if (action) action();
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
