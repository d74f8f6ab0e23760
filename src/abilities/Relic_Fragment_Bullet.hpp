#pragma once
// Relic_Fragment_Bullet: a bullet that flies straight and, at the first enemy or wall it
// touches, splits into fragments that fly off in random directions; it frees itself once its
// last fragment is gone. Its fragments are its own pool, kept under it.
#include <cstdint>
#include <string>
#include <vector>

#include "abilities/Relic.hpp"
#include "abilities/Relic_Fragment_Bullet_Child.hpp"

namespace qm {

class Relic_Fragment_Bullet : public Relic {
  public:
    platform::Ref<platform::GameObject> _goModel;
    std::string _bulletChildPref;  // the fragment template
    std::vector<platform::Ref<Relic_Fragment_Bullet_Child>> _listBulletChildClone;
    int32_t _iOriAt = 0;

    void FireRelic(const platform::Vector3& position, const platform::Vector3& direction) override;
    void OnTriggerEnter(platform::Collider* other) override;

    Relic_Fragment_Bullet_Child* CreateClone();
    Relic_Fragment_Bullet_Child* FindChild();
    void Divide(platform::Collider* col);
    platform::Routine IEFire(platform::Vector3 direction, float speed);
    platform::Routine IECountCheck();
};

}  // namespace qm
