#pragma once
// Bullet_Ourora: an aura that makes the enemies inside it invincible while it is on; its size is
// animated by its template (the radius is its local scale's x). It takes back only the shields
// it gave (kept in its list), when they leave it or when its object is switched off, and leaves
// a shield that another aura still gives.
#include <vector>

#include "foundation/audio/SoundName.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Enemy_TargetColision;

class Bullet_Ourora : public platform::Component {
public:
    SoundNameFX _soundOn = SoundNameFX::fx_no_sound;
    SoundNameFX _soundOff = SoundNameFX::fx_no_sound;
    std::vector<platform::Ref<Enemy_TargetColision>> _listInvincibleEnemy;
    platform::Transform* _myTransform = nullptr;
    bool _bUsed = false;

    Bullet_Ourora();

    void SetOurora();
    void PlayOurora();
    void DisableOurora();

    void OnDisable() override;

private:
    void FirstUse();
    void Check();
    void PlayAt(SoundNameFX sound) const;
    bool Gave(const Enemy_TargetColision* target) const;
    void Lift(Enemy_TargetColision* target) const;
    platform::Routine IECheck();
    bool _bListMade = false;
};

}  // namespace qm
