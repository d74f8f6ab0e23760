#pragma once
// A mixer: a tree of groups whose volumes are in decibels, driven through exposed
// parameters by name. A source sent to a group is heard at its volume times the gain of
// that group and of every group above it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    float volumeDb() const { return volumeDb_; }
    // Linear gain of this group and those above it.
    float gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0;
};

class AudioMixer {
public:
    static constexpr float kMinDb = -80;
    static constexpr float kMaxDb = 20;

    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    // The root group "Master".
    AudioMixerGroup* master() { return groups_.front().get(); }
    // A group under `parent` (the master when null).
    AudioMixerGroup* AddGroup(std::string groupName, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view groupName) const;
    // Exposes a group's volume under a parameter name, starting at `defaultDb`.
    void ExposeVolume(std::string parameter, AudioMixerGroup* group, float defaultDb = 0);

    // Levels in dB, clamped to [-80, 20]; false for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to the parameter's default.
    bool ClearFloat(std::string_view parameter);

private:
    struct Exposed {
        AudioMixerGroup* group;
        float defaultDb;
    };
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Exposed, std::less<>> exposed_;
};

// The World's mixers by name.
class AudioMixerLibrary {
public:
    explicit AudioMixerLibrary(World&) {}
    // The mixer of that name, made on first use with only its master group.
    AudioMixer& Get(std::string_view mixerName);
    AudioMixer* Find(std::string_view mixerName) const;

private:
    std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
};

// Decibels to a linear gain and back (-80 dB and below is silence).
float DbToGain(float db);
float GainToDb(float gain);

}  // namespace platform
