/*
 * Plays a sound effect at a point, by index or by random draw; the random play goes through the
 * indexed one, so both share its range check.
 */
#include "devtools/EnemyStateSound.hpp"

#include <string>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Random.hpp"

namespace qm {

void EnemyStateSound::PlaySoundIndex(int iIndex, const platform::Vector3& vec3Pos) const {
    if (iIndex < 0 || iIndex >= static_cast<int>(_listSoundName.size())) {
        FunctionManager::Log("Sound Name is Null");
        return;
    }
    // PlaySFX3D takes the sound's name as text, so the enum value is converted here.
    if (AudioManager* audio = AudioManager::_this.get())
        audio->PlaySFX3D(std::string(ToString(_listSoundName[static_cast<size_t>(iIndex)])), vec3Pos);
}

void EnemyStateSound::PlaySoundRandom(const platform::Vector3& vec3Pos) const {
    const int count = static_cast<int>(_listSoundName.size());
    // Range(0, 0) is 0, which the index test refuses for an empty list.
    PlaySoundIndex(count > 0 ? platform::Random::Range(0, count) : 0, vec3Pos);
}

}  // namespace qm
