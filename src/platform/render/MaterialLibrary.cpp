/*
 * Turns JSON text assets into shared materials and keeps them by path. Load answers from the cache
 * first; otherwise it fetches the text through Resources, has ReadMaterial parse it and stores the
 * result. Only successes are cached, so a path that failed is tried, and its error logged, again
 * on the next Load.
 */
#include "platform/render/MaterialLibrary.hpp"

#include "platform/core/World.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

namespace {
// Reads all or nothing: a value of the wrong type throws inside the try block, so the caller gets
// an empty result and the reason in `error`, not a half-filled material.
std::optional<Material> ReadMaterial(const std::string& text, std::string_view path, std::string* error) {
    auto j = ParseJson(text, error);
    if (!j) return std::nullopt;
    try {
        if (!j->is_object()) throw std::runtime_error("a material must be a JSON object");
        Material m(j->value("shader", std::string("Standard")), j->value("name", std::string()));
        // Without a name the last part of the path serves: "Material/dissolve/dissolve_mat" gives
        // "dissolve_mat".
        if (m.name.empty()) {
            auto slash = path.rfind('/');
            m.name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        }
        if (auto it = j->find("colors"); it != j->end())
            for (const auto& [key, v] : it->items()) {
                if (!v.is_array() || v.size() < 3 || v.size() > 4)
                    throw std::runtime_error("colour \"" + key + "\" must be [r, g, b] or [r, g, b, a]");
                // With three numbers the alpha is 1, so [1, 0, 0] reads as opaque red.
                m.SetColor(key, Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                      v.size() == 4 ? v[3].get<float>() : 1.0f});
            }
        if (auto it = j->find("floats"); it != j->end())
            for (const auto& [key, v] : it->items()) m.SetFloat(key, v.get<float>());
        if (auto it = j->find("textures"); it != j->end())
            for (const auto& [key, v] : it->items()) m.SetTexture(key, v.get<std::string>());
        return m;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto text = Resources(*world_).LoadText(path);
    if (!text) {
        world_->Log(LogLevel::Error, fmt::format("Material \"{}\" not found", path));
        return nullptr;
    }
    std::string error;
    auto m = ReadMaterial(*text, path, &error);
    if (!m) {
        world_->Log(LogLevel::Error, fmt::format("Material \"{}\" is malformed: {}", path, error));
        return nullptr;
    }
    auto shared = std::make_shared<Material>(std::move(*m));
    cache_.emplace(std::string(path), shared);
    return shared;
}

// Replaces an entry already cached under the path; holders of the earlier pointer keep the old
// material.
void MaterialLibrary::Register(std::string path, Material material) {
    cache_[std::move(path)] = std::make_shared<Material>(std::move(material));
}

}  // namespace platform
