#pragma once
// The packaged clips, listed with their lengths in the manifest "Sound/manifest.json":
//   {"clips": [{"name": "fx_coin", "length": 0.6}, {"name": "x", "length": 2, "path": "Sound/BGM/x"}]}
// A clip's resource path is "Sound/<name>" unless the entry gives one. The manifest is read
// on first use; a malformed entry is reported by index and skipped.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/World.hpp"

namespace platform {

using ClipHandle = std::shared_ptr<const AudioClip>;

class AudioClipLibrary : public WorldSystem {
public:
    static constexpr std::string_view kManifest = "Sound/manifest";

    explicit AudioClipLibrary(World& world) : world_(&world) {}

    // A clip by resource path ("Sound/fx_coin"); null, with an error naming the path.
    ClipHandle Load(std::string_view path);
    // Every clip under a folder ("Sound"), subfolders included, in path order.
    std::vector<ClipHandle> LoadAll(std::string_view folder);
    // Clips from the network are not reachable headless: `done` gets no clip and the
    // error, at the start of the next frame.
    using DownloadDone = std::function<void(ClipHandle clip, const std::string& error)>;
    void Download(std::string url, DownloadDone done);

    // Adds a clip (content or tests); a clip of the same path is replaced.
    void Register(AudioClip clip);

    void OnPhase(Phase phase) override;

    SystemOrder order() const override { return SystemOrder::AudioLoading; }
    std::uint32_t phases() const override { return PhaseBit(Phase::FrameStart); }

private:
    void EnsureManifest();

    World* world_;
    bool manifestRead_ = false;
    std::map<std::string, ClipHandle, std::less<>> clips_;  // by path
    std::vector<std::pair<std::string, DownloadDone>> downloads_;
};

}  // namespace platform
