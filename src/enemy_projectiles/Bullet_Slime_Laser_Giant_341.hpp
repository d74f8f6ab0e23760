#pragma once
// Bullet_Slime_Laser_Giant_341: a laser group. The carrier hangs itself on its owner's fire point
// and passes every launch step on to the child projectiles laid out in its template; it is
// switched off when its owner dies. The children hit with the carrier's owner and power.
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Laser_Giant_341 : public Bullet_Enemy_Parent {
public:
    // ---- set on the template
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listChild;

    using Bullet_Enemy_Parent::BulletActionPlay;
    using Bullet_Enemy_Parent::SetWarning;
    void Init() override;
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void SetWarning() override;
    void MoveStart() override;
    void BulletActionPlay(const platform::Vector3& point) override;
    void PauseAction() override;
    void ReplayAction() override;

private:
    template <typename F>
    void ForChildren(F f) const {
        for (const auto& ref : _listChild)
            if (Bullet_Enemy_Parent* c = ref.get()) f(*c);
    }
};

}  // namespace qm
