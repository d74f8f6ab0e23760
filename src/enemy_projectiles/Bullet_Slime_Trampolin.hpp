#pragma once
// Bullet_Slime_Trampolin: a trail. While its owner attacks, a segment is laid at the owner's
// position each time the owner has moved a set distance, and the box hitbox is stretched over
// the segments still shown; once the attack is over and the last segment has gone out, it waits
// a moment and frees itself. Contacts hurt without ending the trail.
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace platform {
class BoxCollider;
}

namespace qm {

class Bullet_Slime_Trampolin : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    // The segment, hidden at Init; its object's name is a registered object template that
    // makes the copies (each goes out by itself).
    platform::Ref<platform::GameObject> _bulletChildPref;
    platform::Ref<platform::BoxCollider> _boxCol;  // z: the projectile's facing
    float _fFireDis = 0;                          // owner travel between segments

    // ---- state
    std::vector<platform::Ref<platform::GameObject>> _listChild;      // every copy; inactive = free
    std::vector<platform::Ref<platform::GameObject>> _listChildUsed;  // the current trail, in order
    platform::Vector3 _vec3StartSize{0, 0, 0};
    float _fStartSizeZ = 0;  // box length per segment, taken at the first use
    float _fCenterZDis = 0;

    void Init() override;
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void MoveStart() override;
    void DisableActionWall() override;

    void CreateChild(const platform::Vector3& point, Enemy* owner = nullptr, int damage = 0);
    void ColliderSizeControl();

private:
    platform::Routine IEFire();
    bool OwnerAttacks() const;
};

}  // namespace qm
