#pragma once
// Bullet_Slime_Totem: the totems' shot. As the core's, except that its hit carries no debuffs.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Totem : public Bullet_Enemy_Parent {
public:
    void DisableAction() override;
};

}  // namespace qm
