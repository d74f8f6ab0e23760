/*
 * Looks up a sound's volume factor by scanning the rows in order, either by name text or by enum
 * value.
 */
#include "foundation/audio/AudioDataManager.hpp"

namespace qm {

const std::string& AudioData::NameToString_FX() {
    // A text already in _strFX wins over the enum's name, so a row can answer to a different text
    // here than its _name_FX suggests.
    if (_strFX.empty()) _strFX = std::string(ToString(_name_FX));
    return _strFX;
}

const std::string& AudioData::NameToString_BGM() {
    if (_strBGM.empty()) _strBGM = std::string(ToString(_name_BGM));
    return _strBGM;
}

// Rows are values: each lookup works on copies, so the table itself is never changed.
float AudioDataManager::GetAuidoDataVolume_FX(const std::string& name) const {
    for (AudioData row : _listAudioData)
        if (row.NameToString_FX() == name) return row._volume;
    return 1;
}

float AudioDataManager::GetAuidoDataVolume_FX(SoundNameFX name) const {
    // Compares the enum alone, so _strFX has no say in this overload.
    for (const AudioData& row : _listAudioData)
        if (row._name_FX == name) return row._volume;
    return 1;
}

float AudioDataManager::GetAuidoDataVolume_BGM(const std::string& name) const {
    for (AudioData row : _listAudioData)
        if (row.NameToString_BGM() == name) return row._volume;
    return 1;
}

float AudioDataManager::GetAuidoDataVolume_BGM(SoundNameBGM name) const {
    for (const AudioData& row : _listAudioData)
        if (row._name_BGM == name) return row._volume;
    return 1;
}

}  // namespace qm
