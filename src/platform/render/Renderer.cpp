/*
 * Keeps a single material list and a flag that tells whether its entries are this renderer's own.
 * The shared setters clear the flag, and the first call of materials() then swaps the assets for
 * copies.
 */
#include "platform/render/Renderer.hpp"

namespace platform {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    instanced_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (shared_.empty()) shared_.push_back(nullptr);
    shared_.front() = std::move(material);
    instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
        // The copies overwrite the assets in the list, so sharedMaterials() returns the instances
        // from here on.
        for (auto& m : shared_)
            if (m) m = Material::Instantiate(*m);
        instanced_ = true;
    }
    return shared_;
}

Material* Renderer::material() {
    const auto& all = materials();
    return all.empty() ? nullptr : all.front().get();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    instanced_ = true;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    // Instances the other slots first, since the flag covers the whole list.
    materials();
    if (shared_.empty()) shared_.push_back(nullptr);
    shared_.front() = std::move(material);
}

}  // namespace platform
