#include "battle_ui/BossHpBar.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qm {

namespace {
void SetWidth(platform::Image* img, float w) {
    if (!img) return;
    auto* rt = img->rectTransform();
    rt->SetSizeDelta({w, rt->sizeDelta().y});
}
}  // namespace

float BossHpBar::HpWidth() const { return _imgHpBar ? _imgHpBar->rectTransform()->sizeDelta().x : 0; }
float BossHpBar::DelayWidth() const { return _imgHpDelayBar ? _imgHpDelayBar->rectTransform()->sizeDelta().x : 0; }

void BossHpBar::Init() {
    gameObject()->SetActive(true);
    if (_fOriWidth == 0) _fOriWidth = HpWidth();
    SetWidth(_imgHpBar.get(), _fOriWidth);
    SetWidth(_imgHpDelayBar.get(), _fOriWidth);
    _bHpDelayBarControl = false;
}

void BossHpBar::SetHpBar(float fHp, float fHpMax) {
    SetWidth(_imgHpBar.get(), fHpMax > 0 ? fHp / fHpMax * _fOriWidth : 0);
    if (!_bHpDelayBarControl && gameObject()->activeInHierarchy()) {
        _bHpDelayBarControl = true;
        waitedFirstFrame_ = false;
    }
}

// The trailing routine, one step a frame while _bHpDelayBarControl holds: it first waits one
// frame, then closes the gap by dt x gap x 9, and hides the whole bar once it reaches zero.
void BossHpBar::Update() {
    if (!_bHpDelayBarControl) return;
    if (!waitedFirstFrame_) {
        waitedFirstFrame_ = true;
        return;
    }
    if (!_imgHpBar || !_imgHpDelayBar) return;
    const float hp = HpWidth(), delay = DelayWidth();
    if (delay <= hp)
        _imgHpDelayBar->rectTransform()->SetSizeDelta(_imgHpBar->rectTransform()->sizeDelta());
    else
        SetWidth(_imgHpDelayBar.get(), delay - world().time().deltaTime * (delay - hp) * 9.0f);
    if (DelayWidth() <= 0) {
        _bHpDelayBarControl = false;
        gameObject()->SetActive(false);
    }
}

}  // namespace qm
