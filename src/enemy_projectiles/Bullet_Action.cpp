/*
 * Gives end actions their shared switching, sounds and access to the battle's managers. SetInfo
 * ties the action to its projectile before PlayAction activates it, and DisableObj ends it;
 * subclasses build their timelines on these with delayed calls and update routines.
 */
#include "enemy_projectiles/Bullet_Action.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/CollisionManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

void PlayAt(SoundNameFX sound, const platform::Vector3& point) {
    if (sound == SoundNameFX::fx_no_sound) return;
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(std::string(ToString(sound)), point);
}

}  // namespace

// Registered by name so that a delayed Invoke can find it.
Bullet_Action::Bullet_Action() { RegisterMethod("DisableObj", &Bullet_Action::DisableObj); }

void Bullet_Action::SetInfo(Bullet_Enemy_Parent* projectile) {
    _enemyBullet = projectile;
    // A pause left from the last use must not carry over.
    _bPause = false;
}

void Bullet_Action::PlayAction(const platform::Vector3& point) {
    gameObject()->SetActive(true);
    PlaySoundEnable(point);
}

void Bullet_Action::DisableObj() {
    gameObject()->SetActive(false);
    // Played through AudioManager rather than by this object, which is already inactive here.
    PlaySoundDisable();
}

void Bullet_Action::PlaySoundEnable(const platform::Vector3& point) const { PlayAt(_sound, point); }

void Bullet_Action::PlaySoundDisable() const { PlayAt(_soundDisable, transform()->position()); }

void Bullet_Action::StartUpdateRoutine(platform::Routine routine) {
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), gameObject());
    else
        StartCoroutine(std::move(routine));
}

CollisionManager* Bullet_Action::Rules() { return CollisionManager::_this.get(); }

void Bullet_Action::TraceLine(std::string line) const { battle::Trace(world(), std::move(line)); }

}  // namespace qm
