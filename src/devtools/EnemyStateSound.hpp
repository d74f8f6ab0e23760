#pragma once
// The sound effects of one enemy state; plays one of them by index or at random at a point.
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "foundation/audio/SoundName.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class World;
}

namespace qm {

struct EnemyStateSound {
    bool _bRandom = false;  // for the holder; not read here
    EnemyState _eState = EnemyState::NONE;  // for the holder; not read here
    std::vector<SoundNameFX> _listSoundName;

    // An index at or past the end (an empty list for a random play) logs and plays nothing.
    void PlaySoundIndex(int iIndex, const platform::Vector3& vec3Pos) const;
    void PlaySoundRandom(const platform::Vector3& vec3Pos) const;
};

}  // namespace qm
