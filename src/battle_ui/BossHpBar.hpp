#pragma once
// BossHpBar: the boss bar with a trailing bar that closes the gap at a rate proportional to it,
// on scaled time (it stands still while the battle is paused).
#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

class BossHpBar : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgHpBar;
    platform::Ref<platform::Image> _imgHpDelayBar;
    bool _bHpDelayBarControl = false;
    float _fOriWidth = 0;

    void Init();
    void SetHpBar(float fHp, float fHpMax);
    void Update() override;
    void OnDisable() override { _bHpDelayBarControl = false; }

    float HpWidth() const;
    float DelayWidth() const;

  private:
    bool waitedFirstFrame_ = false;
};

}  // namespace qm
