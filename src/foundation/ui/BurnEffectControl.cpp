/*
 * Settles which material Update writes the dissolve level into: a preset one stays, otherwise each
 * graphic found gets a copy.
 */
#include "foundation/ui/BurnEffectControl.hpp"

#include "foundation/core/FunctionManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/MaterialLibrary.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm::BurnEffect {

void BurnEffectControl::Awake() {
    if (!_mat) {
        auto give = [this](platform::Graphic* g) {
            if (!g) return;
            auto source = world().Get<platform::MaterialLibrary>().Load(kMaterialPath);
            if (!source) return;
            // The graphic and _mat share this copy, so later level changes show on the graphic
            // without touching the source.
            g->material = platform::Material::Instantiate(*source);
            _mat = g->material;
        };
        give(GetComponent<platform::Image>());
        give(GetComponent<platform::Text>());
    }
    if (!_mat) FunctionManager::Log("Burn Effect : No material!!");
}

}  // namespace qm::BurnEffect
