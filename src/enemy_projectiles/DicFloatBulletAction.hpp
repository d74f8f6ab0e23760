#pragma once
// DicFloatBulletAction: end actions keyed by a number, stored with an object template.
#include <map>

#include "platform/core/Ref.hpp"

namespace qm {

class Bullet_Action;

using DicFloatBulletAction = std::map<float, platform::Ref<Bullet_Action>>;

}  // namespace qm
