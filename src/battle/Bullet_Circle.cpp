/*
 * Sets two orbs at opposite local x offsets and turns their common centre about the y axis, moving
 * that centre to the followed object each frame.
 */
#include "battle/Bullet_Circle.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/core/Transform.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

void Bullet_Circle::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    const GameDataManager* gd = GameDataManager::_this.get();
    // A value of 2 puts the orbs at x -2 and 2, with y and z unchanged; without the data manager
    // both sit at x 0.
    const float v = gd ? gd->GetCoeDataValue(kOrbOffsetCoe) : 0.0f;
    for (int i = 0; i < 2; ++i) {
        Bullet_Circle_Orb* orb = _orb[i].get();
        if (!orb) continue;
        platform::Transform* t = orb->transform();
        platform::Vector3 p = t->localPosition();
        p.x = i == 0 ? -v : v;
        t->SetLocalPosition(p);
        orb->Init();
        orb->SetPlayerBulletData(data);
    }
}

void Bullet_Circle::Play() {
    // A second routine running beside the first would double the turning speed. OnDisable clears
    // the flag so that the next launch can start again.
    if (_bRotation) return;
    _bRotation = true;
    StartCoroutine(IERotation(this));
}

platform::Routine Bullet_Circle::IERotation(platform::Ref<Bullet_Circle> self) {
    while (self) {
        platform::Transform* t = self->transform();
        if (platform::GameObject* target = self->_transTarget.get()) t->SetPosition(target->transform()->position());
        t->Rotate(platform::Vector3{0, 1, 0}, kDegreesPerSecond * platform::Time::deltaTime());
        co_yield nullptr;
    }
}

}  // namespace qm
