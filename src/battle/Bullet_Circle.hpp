#pragma once
// Bullet_Circle: a pair of orbs that circle a followed object. The orbs carry the shot record by
// reference for the damage rules; the circle itself keeps none.
#include <array>
#include <memory>

#include "battle/Bullet_Player_Parent.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Bullet_Circle_Orb : public Bullet_Player_Parent {
public:
    void Init() override { Bullet_Player_Parent::Init(); }
    // Shares the caller's record instead of copying it.
    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override { _playerBulletData = data; }
    std::shared_ptr<PlayerBulletData> GetPlayerBulletData() const override { return _playerBulletData; }
};

class Bullet_Circle : public Bullet_Player_Parent {
public:
    static constexpr int kOrbOffsetCoe = 15;
    static constexpr float kDegreesPerSecond = 180.0f;

    std::array<platform::Ref<Bullet_Circle_Orb>, 2> _orb;
    bool _bRotation = false;

    void Play() override;
    // Places the orbs either side of the centre and arms them with the caller's record.
    void SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) override;
    void OnDisable() override { _bRotation = false; }

private:
    static platform::Routine IERotation(platform::Ref<Bullet_Circle> self);
};

}  // namespace qm
