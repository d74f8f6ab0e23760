/*
 * Keeps an object's HP and lends it a floating bar from UIManager while it is being hit. UseHp
 * takes a bar on the first hit and refills its time on later ones, IEEnableHPBar counts that time
 * down, and HideBar gives the bar up on timeout or death. SetHp has to come before UseHp, because
 * healing is capped at MaxHp.
 */
#include "battle/HpControl.hpp"

#include <algorithm>

#include "battle_ui/CharacterUI.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

void HpControl::Init(std::function<void()> actionDead, int32_t iObjType) {
    ObjType = iObjType;
    _actionDead = std::move(actionDead);
    IsDead = false;
}

void HpControl::HideBar() {
    if (CharacterUI* bar = _scrCharacterUI.get()) bar->gameObject()->SetActive(false);
    _scrCharacterUI.reset();
}

void HpControl::UseHp(int32_t iHp) {
    Hp += iHp;
    if (Hp <= 0) {
        HideBar();
        if (!IsDead) {
            // Set before the callback runs, so a UseHp call made from inside it cannot report the
            // death twice. Init clears it again.
            IsDead = true;
            if (_actionDead) _actionDead();
        }
    } else {
        // With MaxHp 100 and Hp 90, a change of +30 gives 120 and is cut to 100.
        Hp = std::min(Hp, MaxHp);
        // Must be set before the coroutine starts, whose loop would otherwise end at once and hide
        // the bar.
        _fHPBarLifeTime = kBarLifeTime;
        if (!_scrCharacterUI) {
            UIManager* ui = UIManager::_this.get();
            if (CharacterUI* bar = ui ? ui->FindUnusedHpBar() : nullptr) {
                const float height =
                    _transHpBarPos ? _transHpBarPos->transform()->position().y : kDefaultBarHeight;
                bar->Init(transform(), height, true);
                bar->gameObject()->SetActive(true);
                _scrCharacterUI = bar;
                if (CoroutineManager* co = CoroutineManager::_this.get())
                    co->StartUpdateCoroutine(IEEnableHPBar(this), gameObject());
            }
        }
        if (CharacterUI* bar = _scrCharacterUI.get()) bar->SetHPGage(GetHpRatio());
    }
    if (ObjType == 1)
        if (UIManager* ui = UIManager::_this.get()) ui->SetBossHpBar();
}

platform::Routine HpControl::IEEnableHPBar(platform::Ref<HpControl> self) {
    while (self && self->_fHPBarLifeTime > 0) {
        co_yield nullptr;
        // The object may be destroyed during the yield, so the reference is tested again before
        // use.
        if (!self) co_return;
        self->_fHPBarLifeTime -= platform::Time::deltaTime();
    }
    if (self) self->HideBar();
}

}  // namespace qm
