#pragma once
// PopupRelicAcquire: the relic offer of a full relic bar. It pauses the battle, draws three
// cards by weight from the offer rows the player may still take, and gives the tapped card's
// relic. Taps count only once the opening animation has ended.
#include <cstdint>
#include <vector>

#include "abilities/RelicIconButton.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct RelicRewardData;

class PopupRelicAcquire : public platform::Component {
  public:
    static inline platform::Ref<PopupRelicAcquire> _this;

    std::vector<platform::Ref<RelicIconButton>> _listRelic;  // the three cards, in screen order
    platform::Ref<AnimationFunction> _animFunc;
    bool _bPossibleTouch = false;
    bool _bInit = false;
    int32_t _iTutorialCount = 0;
    // The headless layer plays no clips: the opening lasts this many unscaled seconds, then runs
    // the animation relay's first action as the clip's last frame would.
    float _fOpenAnimTime = 0.3f;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetData();
    void AcquireRelic(const RelicData& data);
    void PossibleTouch() { _bPossibleTouch = true; }
    bool IsPossibleTouch() const { return _bPossibleTouch; }

  private:
    void Close();
    std::vector<const RelicRewardData*> OfferRows();
    float openElapsed_ = -1;  // < 0: no opening under way
};

}  // namespace qm
