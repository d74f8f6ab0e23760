#pragma once
// GageUI: a gauge drawn by the fill amount of an image (HP, skill and character bars).
#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

class GageUI : public platform::Component {
public:
    platform::Ref<platform::Image> _imgGage;
    float _fGageImgX = 0;  // read by nothing
    float _fGageImgY = 0;  // read by nothing

    // The image clamps the ratio to 0 ... 1. Without an image nothing is drawn and 0 is read.
    void SetGageForFill(float fRatio) {
        if (auto* img = _imgGage.get()) img->SetFillAmount(fRatio);
    }
    float GetGageForFill() const {
        auto* img = _imgGage.get();
        return img ? img->fillAmount() : 0.0f;
    }
};

}  // namespace qm
