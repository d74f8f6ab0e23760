#pragma once
// Bullet_Action: the base of a projectile's end actions. The projectile hands itself over at
// launch (SetInfo), starts the action at its end point (PlayAction), passes pause and resume on,
// and switches it off at its reset and at its owner's death (DisableObj); between those the
// action runs its own timeline of delayed calls and routines and switches itself off.
#include "enemy_projectiles/EnemyBulletData.hpp"
#include "foundation/audio/SoundName.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Bullet_Enemy_Parent;
class CollisionManager;

class Bullet_Action : public platform::Component {
public:
    // ---- set on the template
    EnemyProjectileType _eType = EnemyProjectileType::NONE;
    SoundNameFX _sound = SoundNameFX::fx_no_sound;
    SoundNameFX _soundDisable = SoundNameFX::fx_no_sound;

    // ---- state
    // The projectile that owns the action: hits name it, so they take its owner, power and debuffs.
    platform::Ref<Bullet_Enemy_Parent> _enemyBullet;
    bool _bPause = false;

    Bullet_Action();

    virtual void SetInfo(Bullet_Enemy_Parent* projectile);
    // Activates the action and plays _sound at the point; the action itself does not move.
    virtual void PlayAction(const platform::Vector3& point);
    virtual void PauseAction() { _bPause = true; }
    virtual void ReplayAction() { _bPause = false; }
    // Deactivates the action and plays _soundDisable where it stands, on every call.
    virtual void DisableObj();

    void PlaySoundEnable(const platform::Vector3& point) const;
    void PlaySoundDisable() const;
    EnemyProjectileType GetActionType() const { return _eType; }

    void OnDestroy() override { CancelInvoke(); }

protected:
    // Registers the routine with the game's per-frame scheduler, owned by this action's object
    // (so it stops while the object is inactive); an engine routine when no scheduler exists.
    void StartUpdateRoutine(platform::Routine routine);
    // The damage rules, or null outside a battle.
    static CollisionManager* Rules();
    // One line of the run's trace.
    void TraceLine(std::string line) const;
};

}  // namespace qm
