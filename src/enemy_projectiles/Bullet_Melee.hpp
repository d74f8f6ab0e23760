#pragma once
// Bullet_Melee: a melee swing shaped as a projectile; a contact with the player is a projectile
// hit, and does not end the swing.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Melee : public Bullet_Enemy_Parent {
public:
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
