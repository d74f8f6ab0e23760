/*
 * Looks up named properties in three separate maps, one per value type, and copies materials into
 * instances. Lookups use find, so reading a missing property never adds it and HasProperty keeps
 * its answer.
 */
#include "platform/render/Material.hpp"

namespace platform {

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto m = std::make_shared<Material>(source);
    // The suffix is added on each copy, so instancing "gate (Instance)" gives "gate (Instance)
    // (Instance)".
    m->name = source.name + " (Instance)";
    return m;
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::Clear();
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : 0.0f;
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second : std::string();
}

}  // namespace platform
