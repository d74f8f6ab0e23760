#pragma once
// BurnEffect.BurnEffectControl: drives the dissolve level of a UI image or text from the
// object's animation. Without a material set, it gives the object's graphic its own instance of
// the packaged dissolve material (the text's wins when the object has both).
#include <memory>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

namespace qm {
namespace BurnEffect {

class BurnEffectControl : public platform::Component {
public:
    static constexpr std::string_view kMaterialPath = "Material/dissolve/dissolve_mat";

    std::shared_ptr<platform::Material> _mat;
    float _fDissolutionLevelRange = 0;  // animated

    void Awake() override;
    void Update() override { SetDissolutionValue(_fDissolutionLevelRange); }

    void SetDissolutionValue(float value) {
        if (_mat) _mat->SetFloat("_Level", value);
    }
};

}  // namespace BurnEffect
}  // namespace qm
