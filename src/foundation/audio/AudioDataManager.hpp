#pragma once
// The per-sound volume table: editor rows that scale single effects and music pieces. Lookups
// take the first matching row; a sound without a row plays at factor 1.
#include <string>
#include <vector>

#include "foundation/audio/SoundName.hpp"

namespace qm {

struct AudioData {
    SoundNameFX _name_FX = SoundNameFX::fx_boss_warning;
    SoundNameBGM _name_BGM = SoundNameBGM::bgm_intro;
    float _volume = 1;
    std::string _strFX;   // when empty, the name of _name_FX
    std::string _strBGM;  // when empty, the name of _name_BGM

    // The effect's name text (kept in _strFX of this copy once derived).
    const std::string& NameToString_FX();
    const std::string& NameToString_BGM();
};

class AudioDataManager {
public:
    std::vector<AudioData> _listAudioData;

    float GetAuidoDataVolume_FX(const std::string& name) const;
    float GetAuidoDataVolume_FX(SoundNameFX name) const;
    float GetAuidoDataVolume_BGM(const std::string& name) const;
    float GetAuidoDataVolume_BGM(SoundNameBGM name) const;
};

}  // namespace qm
