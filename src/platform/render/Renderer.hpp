#pragma once
// A renderer: drawn while enabled, with its materials. `sharedMaterials` are the assets as
// set; reading `materials` gives this renderer its own instances (made once), so changing
// a colour there never tints another object that shares the asset.
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

namespace platform {

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_; }
    std::shared_ptr<Material> sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's instances of its materials.
    const std::vector<std::shared_ptr<Material>>& materials();
    Material* material();
    // A swap: these materials are used as given, as this renderer's own.
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetMaterial(std::shared_ptr<Material> material);

    bool receiveShadows = true;
    bool castShadows = true;

private:
    std::vector<std::shared_ptr<Material>> shared_;
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace platform
