#pragma once
// Bullet_Slime_Bomb_Giant_851: a bouncing bomb. It explodes where it lands and bounces on along
// its facing a set number of times; each landing after the first grows the explosion and shows
// a larger landing effect. Its body ends only at the last landing.
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Bomb_Giant_851 : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    // Landing effects, hidden at Init; element 0 is the template of the copies (its object's
    // name is a registered object template).
    std::vector<platform::Ref<platform::GameObject>> _goEffects;
    int _iJumpCount = 0;  // bounces after the first landing
    float _fJumpDistance = 0;
    float _fBombRangeCoe = 0;

    // ---- state
    platform::Vector3 _vec3OriScale{-1, -1, -1};
    platform::Vector3 _vec3OriScaleEffects{-1, -1, -1};
    int _iJumpCountTmp = 0;
    std::vector<platform::Ref<platform::GameObject>> _listBombEffect;

    using Bullet_Enemy_Parent::BulletActionPlay;
    void Init() override;
    void BulletActionPlay(const platform::Vector3& point) override;
    void DisableActionWall() override;
    platform::GameObject* CreateEffect(const platform::Vector3& scale, const platform::Vector3& position);

private:
    void Grow(int landing);
    platform::Vector3 BodyPosition() const;
};

}  // namespace qm
