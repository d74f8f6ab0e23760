/*
 * Keeps volumes in decibels on a tree of groups and turns them into one linear gain when a
 * source's loudness is asked for. Named parameters point at groups, so setting, reading and
 * clearing one acts on the group's own volume; only the default is stored beside it. Groups are
 * allocated one by one and owned by their mixer, so pointers to them stay valid while the mixer
 * lives.
 */
#include "platform/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace platform {

// At -80 dB the formula would still give 0.0001, so the floor is cut to true silence; 20 dB gives
// 10 and -20 dB gives 0.1.
float DbToGain(float db) { return db <= AudioMixer::kMinDb ? 0.0f : std::pow(10.0f, db / 20.0f); }
// The cutoff 1e-4 is exactly -80 dB and also keeps zero and negative gains away from the
// logarithm.
float GainToDb(float gain) { return gain <= 1e-4f ? AudioMixer::kMinDb : std::max(AudioMixer::kMinDb, 20.0f * std::log10(gain)); }

float AudioMixerGroup::gain() const {
    float g = 1;
    for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= DbToGain(p->volumeDb_);
    return g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    auto master = std::make_unique<AudioMixerGroup>();
    master->name_ = "Master";
    master->mixer_ = this;
    groups_.push_back(std::move(master));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string groupName, AudioMixerGroup* parent) {
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = std::move(groupName);
    g->mixer_ = this;
    // A parent from another mixer is replaced by the master, so a chain of parents stays within
    // one mixer.
    g->parent_ = parent && parent->mixer_ == this ? parent : master();
    groups_.push_back(std::move(g));
    return groups_.back().get();
}

// Names may repeat; the group added first wins.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : groups_)
        if (g->name_ == groupName) return g.get();
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group, float defaultDb) {
    if (!group || group->mixer_ != this) {
        LogError("AudioMixer \"{}\": parameter \"{}\" needs a group of this mixer", name_, parameter);
        return;
    }
    defaultDb = std::clamp(defaultDb, kMinDb, kMaxDb);
    group->volumeDb_ = defaultDb;
    exposed_[std::move(parameter)] = Exposed{group, defaultDb};
}

// A NaN or infinite value is refused like an unknown name, leaving the volume as it was.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end() || !std::isfinite(value)) {
        LogWarning("AudioMixer \"{}\": no exposed parameter \"{}\" to set", name_, parameter);
        return false;
    }
    it->second.group->volumeDb_ = std::clamp(value, kMinDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = it->second.group->volumeDb_;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second.group->volumeDb_ = it->second.defaultDb;
    return true;
}

AudioMixer& AudioMixerLibrary::Get(std::string_view mixerName) {
    if (auto it = mixers_.find(mixerName); it != mixers_.end()) return *it->second;
    auto m = std::make_unique<AudioMixer>(std::string(mixerName));
    AudioMixer& ref = *m;
    mixers_.emplace(std::string(mixerName), std::move(m));
    return ref;
}

AudioMixer* AudioMixerLibrary::Find(std::string_view mixerName) const {
    auto it = mixers_.find(mixerName);
    return it == mixers_.end() ? nullptr : it->second.get();
}

}  // namespace platform
