#pragma once
// Bullet_Slime_Rocket_Giant_1041: a rocket salvo. When placed it launches the rockets of its
// template one after another over a set time, the first close to the target, the others one per
// sector of a circle around it in a random order of sectors. It neither moves nor hits, and
// frees itself once its rockets are done.
#include <vector>

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Rocket_Giant_1041 : public Bullet_Enemy_Parent {
public:
    // ---- set on the template (_vec2TargetRandomDis: distance of rockets 2 to n from the target)
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listChild;
    float _fFireDis = 0;  // seconds the whole salvo takes

    using Bullet_Enemy_Parent::BulletActionPlay;
    using Bullet_Enemy_Parent::SetWarning;
    void Init() override;
    void SetWarning() override;
    void SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                 Enemy* owner, int power, float rotation, int fireIndex) override;
    void MoveStart() override {}
    void BulletActionPlay(const platform::Vector3& point) override;
    void PauseAction() override;
    void ReplayAction() override;

private:
    platform::Routine IEFire(platform::Vector3 pos, platform::Vector3 dir, platform::Vector3 target,
                             platform::Ref<Enemy> owner, int power, float rotation);
    platform::Routine IEDisalbeAll();
    template <typename F>
    void ForChildren(F f) const {
        for (const auto& ref : _listChild)
            if (Bullet_Enemy_Parent* c = ref.get()) f(*c);
    }
};

}  // namespace qm
