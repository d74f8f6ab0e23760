/*
 * Keeps the sound clips by path, filled from a manifest on first use and extended by Register.
 * Load and LoadAll answer from that table. Downloads are only queued, and the next FrameStart
 * phase answers each with a null clip and an error text.
 */
#include "platform/audio/AudioClipLibrary.hpp"

#include <cmath>

#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

// The flag is set before reading, so a missing or malformed manifest is logged once and not tried
// again. A bad entry is skipped on its own, and the rest still load.
void AudioClipLibrary::EnsureManifest() {
    if (manifestRead_) return;
    manifestRead_ = true;
    auto text = Resources(*world_).LoadText(kManifest);
    if (!text) {
        world_->Log(LogLevel::Warning, fmt::format("Sound manifest \"{}\" not found: no packaged clips", kManifest));
        return;
    }
    std::string error;
    auto j = ParseJson(*text, &error);
    if (!j || !j->is_object() || !j->contains("clips") || !(*j)["clips"].is_array()) {
        // `error` is empty when the text parsed but has the wrong shape, hence the substitute
        // message.
        world_->Log(LogLevel::Error, fmt::format("Sound manifest \"{}\" is malformed: {}", kManifest,
                                                 error.empty() ? "expected {\"clips\": [...]}" : error));
        return;
    }
    const Json& list = (*j)["clips"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        auto bad = [&](std::string_view why) {
            world_->Log(LogLevel::Error, fmt::format("Sound manifest entry {}: {}; skipped", i, why));
        };
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            bad("needs a \"name\"");
            continue;
        }
        AudioClip clip;
        clip.name = e["name"].get<std::string>();
        if (!e.contains("length") || !e["length"].is_number() || !(e["length"].get<float>() > 0) ||
            !std::isfinite(e["length"].get<float>())) {
            bad(fmt::format("\"{}\" needs a \"length\" in seconds above 0", clip.name));
            continue;
        }
        clip.length = e["length"].get<float>();
        clip.path = e.contains("path") && e["path"].is_string() ? e["path"].get<std::string>() : "Sound/" + clip.name;
        // The first entry with a path wins.
        if (clips_.contains(clip.path)) {
            bad(fmt::format("\"{}\" is listed twice", clip.path));
            continue;
        }
        // Copied first because the clip, path included, is moved from in the same call.
        std::string key = clip.path;
        clips_.emplace(std::move(key), std::make_shared<const AudioClip>(std::move(clip)));
    }
}

ClipHandle AudioClipLibrary::Load(std::string_view path) {
    EnsureManifest();
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    world_->Log(LogLevel::Error, fmt::format("Audio clip \"{}\" not found", path));
    return nullptr;
}

std::vector<ClipHandle> AudioClipLibrary::LoadAll(std::string_view folder) {
    EnsureManifest();
    // Ends the prefix in exactly one slash, so "Sound/UI" and "Sound/UI//" both match
    // "Sound/UI/Click" but not "Sound/UIClick". Clips in subfolders match as well.
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    prefix += '/';
    std::vector<ClipHandle> out;
    for (const auto& [path, clip] : clips_)
        if (path.starts_with(prefix)) out.push_back(clip);
    return out;
}

// `done` is never called from in here, so a caller can finish its own setup first.
void AudioClipLibrary::Download(std::string url, DownloadDone done) {
    downloads_.emplace_back(std::move(url), std::move(done));
}

void AudioClipLibrary::Register(AudioClip clip) {
    // The manifest has to be in before the clip is stored, so that this clip replaces a packaged
    // one of the same path. Read later, the manifest would find the path taken and log its entry
    // as a duplicate.
    EnsureManifest();
    if (clip.path.empty()) clip.path = "Sound/" + clip.name;
    std::string key = clip.path;
    clips_[std::move(key)] = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioClipLibrary::OnPhase(Phase phase) {
    if (phase != Phase::FrameStart || downloads_.empty()) return;
    // The queue is emptied before the callbacks run, because one may call Download again. Its
    // request then waits for the next FrameStart instead of growing the vector being iterated.
    auto due = std::move(downloads_);
    downloads_.clear();
    for (auto& [url, done] : due) {
        world_->Log(LogLevel::Warning, fmt::format("Audio clip download \"{}\": no network in the headless player", url));
        if (auto& call = done)  // a structured binding is not capturable before clang 16
            world_->SafeCall(nullptr, "audio clip download", [&] { call(nullptr, "no network in the headless player"); });
    }
}

}  // namespace platform
