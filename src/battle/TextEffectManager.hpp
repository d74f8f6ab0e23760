#pragma once
// Seam until the floating numbers land: the texts the player shows, kept as lines.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

namespace qm {

class TextEffectManager : public platform::Component {
  public:
    static inline platform::Ref<TextEffectManager> _this;

    struct Shown {
        std::string text;
        platform::Color color;
        bool debuff = false;
    };
    std::vector<Shown> _listShown;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    void SetFloatingTextDmg(const platform::Vector3& /*pos*/, int32_t iDmg, const platform::Color& color,
                            bool /*bScaleUp*/) {
        _listShown.push_back({std::to_string(iDmg), color, false});
    }
    void SetFloatingTextDebuff(const platform::Vector3& /*pos*/, const std::string& text, bool /*bScaleUp*/) {
        _listShown.push_back({text, {1, 1, 1, 1}, true});
    }
};

}  // namespace qm
