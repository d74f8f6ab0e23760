#pragma once
// Bullet_Slime_Brick: a carrier of a row of child projectiles. At launch it spreads them
// sideways into a line across its facing, starts them all once every one has reached its
// place, and switches itself off when none of them is left. It never hits by itself.
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Brick : public Bullet_Enemy_Parent {
public:
    // ---- set on the template (_bulletData._fDisableDis is the spacing, the bullet speed the
    // spreading time in seconds)
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listChild;

    // ---- state
    int _iCount = 0;

    void Init() override;
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void MoveStart() override;

private:
    platform::Routine IESpread(platform::Ref<Bullet_Enemy_Parent> child, platform::Vector3 start,
                               platform::Vector3 goal, float offset);
    platform::Routine IEEmptyCheck();
};

}  // namespace qm
