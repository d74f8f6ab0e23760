/*
 * After the base set-up, makes this enemy the owner of each sub-part, placed at its own
 * _transParent or else at this transform.
 */
#include "enemies/Enemy_Slime_TNT_Giant.hpp"

#include "enemies/Enemy_Slime_Subpart.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

void Enemy_Slime_TNT_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    for (const auto& ref : _listSubpart)
        if (Enemy_Slime_Subpart* part = ref.get()) part->Init(this, part->_transParent ? part->_transParent : transform());
}

}  // namespace qm
