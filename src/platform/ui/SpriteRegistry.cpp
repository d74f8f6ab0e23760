/*
 * Loads the JSON sprite manifests of one resource folder on first use and answers lookups by atlas
 * and sprite name. The lookups and Register all pass through LoadOnce before they touch the map,
 * so no start-up call is needed. ParseManifest turns one text into an atlas and touches no
 * registry state. Atlases are handed out as shared pointers, so a holder keeps its atlas even
 * after Register replaces it in the map.
 */
#include "platform/ui/SpriteRegistry.hpp"

#include "platform/core/World.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

SpriteRegistry::SpriteRegistry(World& world) : world_(&world) {}

bool SpriteRegistry::ParseManifest(std::string_view atlasName, std::string_view text, SpriteAtlas& out,
                                   std::string* error) {
    std::string parseError;
    auto doc = ParseJson(text, &parseError);
    if (!doc) {
        if (error) *error = parseError;
        return false;
    }
    auto it = doc->find("sprites");
    if (!doc->is_object() || it == doc->end() || !it->is_array()) {
        if (error) *error = "expected an object with a \"sprites\" array";
        return false;
    }
    SpriteAtlas atlas{std::string(atlasName)};
    int index = 0;
    for (const auto& entry : *it) {
        if (entry.is_string()) {
            atlas.Add(entry.get<std::string>());
        } else if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
            // A missing width or height reads as 0; an object needs nothing but its name.
            Vector2 size{entry.value("width", 0.0f), entry.value("height", 0.0f)};
            atlas.Add(entry["name"].get<std::string>(), size);
        } else {
            if (error) *error = fmt::format("sprite {} is neither a name nor an object with a \"name\"", index);
            return false;
        }
        ++index;
    }
    // The result is written here and nowhere earlier, so a manifest that fails at its third sprite
    // leaves the caller's atlas as it was.
    out = std::move(atlas);
    return true;
}

void SpriteRegistry::LoadOnce() {
    if (loaded_) return;
    // Set before the loading, so a folder with no usable manifest is not read again at each
    // lookup.
    loaded_ = true;
    Resources resources(*world_);
    for (const TextAsset& asset : resources.LoadAllText(kFolder)) {
        SpriteAtlas atlas{asset.name};
        std::string error;
        if (!ParseManifest(asset.name, asset.text, atlas, &error)) {
            world_->Log(LogLevel::Error, fmt::format("sprite atlas \"{}/{}\" skipped: {}", kFolder, asset.name, error));
            continue;
        }
        // emplace keeps the first atlas when two assets share a name.
        atlases_.emplace(asset.name, std::make_shared<const SpriteAtlas>(std::move(atlas)));
    }
}

SpriteAtlasPtr SpriteRegistry::GetAtlas(std::string_view name) {
    LoadOnce();
    auto it = atlases_.find(name);
    if (it != atlases_.end()) return it->second;
    world_->Log(LogLevel::Warning, fmt::format("no sprite atlas \"{}\"", name));
    return nullptr;
}

bool SpriteRegistry::HasAtlas(std::string_view name) {
    LoadOnce();
    return atlases_.find(name) != atlases_.end();
}

// A missing atlas gives null without the warning GetAtlas logs.
SpritePtr SpriteRegistry::GetSprite(std::string_view atlas, std::string_view sprite) {
    LoadOnce();
    auto it = atlases_.find(atlas);
    return it == atlases_.end() ? nullptr : it->second->GetSprite(sprite);
}

SpriteAtlasPtr SpriteRegistry::Register(std::string name, const std::vector<std::string>& sprites) {
    LoadOnce();
    auto atlas = std::make_shared<SpriteAtlas>(name);
    for (const auto& s : sprites) atlas->Add(s);
    SpriteAtlasPtr shared = atlas;
    // Overwrites an atlas of the same name, unlike the emplace in LoadOnce. The name is moved last
    // because the atlas above still needed it.
    atlases_[std::move(name)] = shared;
    return shared;
}

}  // namespace platform
