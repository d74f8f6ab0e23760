// Player: HP and shield, invincibility with its blink, debuffs, death, the death decision and
// the revive.
#include <algorithm>

#include "abilities/RelicManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

namespace {

constexpr const char* kEmission = "_EmissionColor";
// Used only to decide whether a revive can be offered; nothing is charged here.
constexpr int32_t kReviveCash = 30;
constexpr const char* kReviveWater = "43001";
// IEInvincible compares the current emission with these two colours exactly, so both blink
// routines must write the same constants or the toggling stops.
const platform::Color kBlack{0, 0, 0, 1};
const platform::Color kHitGrey{1.0f / 3, 1.0f / 3, 1.0f / 3, 1};

void SetEmission(const std::vector<std::shared_ptr<platform::Material>>& mats, const platform::Color& c) {
    for (const auto& m : mats)
        if (m) m->SetColor(kEmission, c);
}

// Scheduler routines (owned by the player object); the engine's when no scheduler exists.
void StartRoutine(Player& player, platform::Routine routine) {
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), player.gameObject());
    else
        player.StartCoroutine(std::move(routine));
}

// The member pointer lets one helper reach whichever effect object of the manager the caller
// names; null when there is no manager.
platform::GameObject* Effect(platform::Ref<platform::GameObject> PlayerManager::*field) {
    PlayerManager* manager = PlayerManager::_this.get();
    return manager ? (manager->*field).get() : nullptr;
}

void ShowEffect(platform::Ref<platform::GameObject> PlayerManager::*field, Player& player, bool show) {
    platform::GameObject* effect = Effect(field);
    if (!effect) return;
    if (show) {
        // The effect object belongs to the manager and is only borrowed, so it is attached to the
        // player and centred each time it is shown. Hiding leaves it attached.
        effect->transform()->SetParent(player.transform(), false);
        effect->transform()->SetLocalPosition({0, 0, 0});
    }
    effect->SetActive(show);
}

}  // namespace

// [SECTION] HP and shield

void Player::RefreshHpBar() {
    if (PlayerUI* bars = _scrCharacterUI.get())
        bars->SetHPGage(static_cast<float>(GetCurrentHp()), static_cast<float>(GetHpMax()),
                        static_cast<float>(_iShield));
}

// Negative values are damage and positive ones healing. Damage meets the shield first: with a
// shield of 30, a hit of -20 leaves 10 shield and untouched HP, while -50 empties the shield and
// takes 20 HP.
void Player::UseHp(int32_t iHp) {
    // A dead player cannot be healed back this way; the flag has to be cleared first, as Revive
    // does through SetAnimation.
    if (_bDead || !_clPlayerStat) return;
    int32_t v = iHp;
    if (v < 0 && _iShield > 0) {
        v += _iShield;
        if (v >= 0) {
            _iShield = v;
            RefreshHpBar();
            return;
        }
        _iShield = 0;
    }
    int32_t& hp = _clPlayerStat->_iHp;
    // Saturating, so that a huge heal or hit stops at the integer limit instead of wrapping round
    // to the other sign.
    hp = platform::SaturatingAdd(hp, v);
    if (hp <= 0) {
        if (GameDataDefine::_eMode == Mode::TUTORIAL_BATTLE) {
            // The tutorial cannot be lost: a deadly hit leaves 1 HP.
            hp = 1;
        } else {
            hp = 0;
            // Only marks the death. The animation and its cleanup belong to Dead.
            _bDead = true;
        }
    } else {
        // The cap is read afresh and includes the relic rate, so healing follows a maximum that
        // has changed.
        hp = std::min(hp, GetHpMax());
        _bDead = false;
    }
    RefreshHpBar();
}

// Writes the number as given, without the cap, shield or death check of UseHp, so the caller must
// pass a value in range.
void Player::SetHp(int32_t iHp) {
    if (!_clPlayerStat) return;
    _clPlayerStat->_iHp = iHp;
    RefreshHpBar();
}

// Replaces the shield rather than adding to it.
void Player::SetCurrentShield(int32_t iValue) {
    _iShield = iValue;
    RefreshHpBar();
}

float Player::GetColliderRadius() const {
    auto* col = _colBody.get();
    return col ? col->radius() : 0;
}

platform::Collider* Player::GetCollider() const {
    return _colBody.get();
}

// [SECTION] invincibility

void Player::Invincible(bool bNew, float fTime) {
    // With bNew the longer time wins: 2 seconds left and 1 asked stays 2, while 3 asked becomes 3.
    // Without bNew the request counts only if no time is left.
    if (bNew) {
        if (fTime > _fInvincibleTime) _fInvincibleTime = fTime;
    } else if (_fInvincibleTime <= 0) {
        _fInvincibleTime = fTime;
    }
    // The flag keeps a second routine from starting. A running one reads _fInvincibleTime every
    // step and so picks up an extension by itself.
    if (!_bInvincible) {
        _bInvincible = true;
        StartRoutine(*this, IEInvincible(this));
    }
}

platform::Routine Player::IEInvincible(platform::Ref<Player> self) {
    std::vector<std::shared_ptr<platform::Material>> mats;
    if (self)
        if (auto* renderer = self->_renderer.get()) mats = renderer->materials();
    float tick = 0;
    while (self) {
        Player& p = *self;
        if (p._fInvincibleTime <= 0) {
            p._bInvincible = false;
            p._fInvincibleTime = 0;
            // The blink may stop on grey, so the end always puts black back.
            SetEmission(mats, kBlack);
            co_return;
        }
        // The remaining time stands still while the player is dead and runs on after a revive. The
        // yields are needed, since continue alone would loop without ever giving the frame back.
        if (p._bDead) {
            co_yield nullptr;
            co_yield nullptr;
            continue;
        }
        const float dt = platform::Time::deltaTime();
        p._fInvincibleTime -= dt;
        tick += dt;
        if (tick >= 0.1f) {
            tick = 0;
            if (!mats.empty() && mats.front()) {
                // The first material speaks for all of them. If its emission is neither of the two
                // blink colours, nothing is toggled.
                const platform::Color now = mats.front()->GetColor(kEmission);
                if (now == kBlack)
                    SetEmission(mats, kHitGrey);
                else if (now == kHitGrey)
                    SetEmission(mats, kBlack);
            }
        }
        co_yield nullptr;
    }
}

void Player::BlinkMat() {
    StartRoutine(*this, IEBlinkMat(this));
}

// One grey flash of about 0.1 seconds. The routine shares ownership of the materials, so it can
// finish and restore black even if the player is gone by then.
platform::Routine Player::IEBlinkMat(platform::Ref<Player> self) {
    std::vector<std::shared_ptr<platform::Material>> mats;
    if (self)
        if (auto* renderer = self->_renderer.get()) mats = renderer->materials();
    SetEmission(mats, kHitGrey);
    float t = 0;
    while (t < 0.1f) {
        co_yield nullptr;
        t += platform::Time::deltaTime();
    }
    SetEmission(mats, kBlack);
}

// [SECTION] debuffs

void Player::Debuffs(const std::shared_ptr<qm::Debuffs>& d) {
    if (!d) return;
    // The relic blocks new debuffs only; those already in the list run on.
    if (RelicManager* relics = RelicManager::_this.get();
        relics && relics->IsRelic(RelicTemper::DREAMCATCHER))
        return;
    using A = EnemyProjectileAttribute;
    // Debuffs of one kind neither stack nor refresh: while a slow of 0.3 is active, a second of
    // 0.5 is dropped.
    const bool active = std::any_of(_listDebuffs.begin(), _listDebuffs.end(),
                                    [&](const auto& e) { return e->_eAttribute == d->_eAttribute; });
    if (active) {
        // Overlapping attack-limit areas each keep an entry, so leaving one keeps the block.
        if (d->_eAttribute == A::ATK_LIMIT &&
            std::find(_listDebuffs.begin(), _listDebuffs.end(), d) == _listDebuffs.end())
            _listDebuffs.push_back(d);
        return;
    }
    _listDebuffs.push_back(d);
    // A time of 0 or less starts no timer, so such a debuff lasts until it is removed by a call.
    if (d->_fDebuffs_Time > 0) StartRoutine(*this, IEDebuffTimer(this, d));
    int caption = -1;
    Player_Fire* fire = _scrFire.get();
    switch (d->_eAttribute) {
        case A::SAND:
            if (fire) {
                fire->_fDebuffRange = d->_fDebuffs_Value;
                fire->SetFireRange(true);
            }
            caption = 0;
            break;
        case A::SLOW_MOVE:
            // Assigned, not added, and used as a reduction: 0.3 makes GetMoveSpeed return 70
            // percent.
            _fMoveSpeed_Debuffs = d->_fDebuffs_Value;
            ShowEffect(&PlayerManager::_effectDebuffMoveSlow, *this, true);
            caption = 1;
            break;
        case A::SLOW_ATKS:
            _fAtkSpeed_Debuffs = d->_fDebuffs_Value;
            ShowEffect(&PlayerManager::_effectDebuffAtkSSlow, *this, true);
            caption = 2;
            break;
        case A::ATK_LIMIT:
            ShowEffect(&PlayerManager::_effectDebuffAtkCancle, *this, true);
            if (fire) fire->_bPlayerFireCancle = true;
            break;
        case A::NONE:
            break;
    }
    // The captions are empty if no localizing manager was there at Init, and the attack limit
    // leaves the index at -1; in both cases no text appears.
    if (caption >= 0 && caption < static_cast<int>(values.size()) && !values[caption].empty())
        if (TextEffectManager* texts = TextEffectManager::_this.get())
            texts->SetFloatingTextDebuff(GetTargetingTrans()->position(), values[caption], false);
}

// Reverses the effects only. Taking the record off the list is the caller's part, and so is
// checking that no other attack limit still holds.
void Player::UndoDebuff(const qm::Debuffs& d) {
    using A = EnemyProjectileAttribute;
    Player_Fire* fire = _scrFire.get();
    switch (d._eAttribute) {
        case A::SAND:
            if (fire) {
                fire->_fDebuffRange = 0;
                fire->SetFireRange(false);
            }
            break;
        case A::SLOW_MOVE:
            _fMoveSpeed_Debuffs = 0;
            ShowEffect(&PlayerManager::_effectDebuffMoveSlow, *this, false);
            break;
        case A::SLOW_ATKS:
            _fAtkSpeed_Debuffs = 0;
            ShowEffect(&PlayerManager::_effectDebuffAtkSSlow, *this, false);
            break;
        case A::ATK_LIMIT:
            if (fire) fire->_bPlayerFireCancle = false;
            ShowEffect(&PlayerManager::_effectDebuffAtkCancle, *this, false);
            break;
        case A::NONE:
            break;
    }
}

platform::Routine Player::IEDebuffTimer(platform::Ref<Player> self, std::shared_ptr<qm::Debuffs> d) {
    float t = d->_fDebuffs_Time;
    // Waits a frame first, so the time of the frame in which the debuff landed is not deducted.
    co_yield nullptr;
    while (self) {
        auto& list = self->_listDebuffs;
        auto it = std::find(list.begin(), list.end(), d);
        // The record was taken off elsewhere. Ending without an undo keeps this timer from
        // cancelling a newer debuff of the same kind.
        if (it == list.end()) co_return;
        t -= platform::Time::deltaTime();
        if (t <= 0) {
            list.erase(it);
            self->UndoDebuff(*d);
            co_return;
        }
        co_yield nullptr;
    }
}

void Player::RemoveDebuffs(const std::shared_ptr<qm::Debuffs>& d) {
    if (!d) return;
    using A = EnemyProjectileAttribute;
    // Each overlapping area removes just its own record. With two entries, leaving the first area
    // keeps the block, and leaving the second lifts it.
    if (d->_eAttribute == A::ATK_LIMIT) {
        auto it = std::find(_listDebuffs.begin(), _listDebuffs.end(), d);
        if (it != _listDebuffs.end()) _listDebuffs.erase(it);
        const bool left = std::any_of(_listDebuffs.begin(), _listDebuffs.end(),
                                      [](const auto& e) { return e->_eAttribute == A::ATK_LIMIT; });
        if (!left) UndoDebuff(*d);
        return;
    }
    // Other kinds have at most one entry, so the kind is enough to find it. If none is active
    // there is nothing to undo.
    auto it = std::find_if(_listDebuffs.begin(), _listDebuffs.end(),
                           [&](const auto& e) { return e->_eAttribute == d->_eAttribute; });
    if (it == _listDebuffs.end()) return;
    _listDebuffs.erase(it);
    UndoDebuff(*d);
}

void Player::RemoveDebuffAll() {
    // The starting size bounds the loop, so it ends even if a pass should remove nothing.
    const std::size_t n = _listDebuffs.size();
    for (std::size_t i = 0; i < n && !_listDebuffs.empty(); ++i) {
        // The copy is needed: RemoveDebuffs takes a reference and erases the entry before it reads
        // the record again, so passing front() directly would leave it reading a changed or
        // destroyed element.
        const std::shared_ptr<qm::Debuffs> first = _listDebuffs.front();
        RemoveDebuffs(first);
    }
    _listDebuffs.clear();
}

// [SECTION] death and revive

void Player::Dead() {
    SetAnimation(PlayerAnimationState::DEAD);
}

// Decides what follows a death, in this order: a relic revives at once without pause or popup, a
// chance already used ends the run, and otherwise a revive is offered if cash, water or an ad
// allows it.
void Player::DeadFinish() {
    if (RelicManager* relics = RelicManager::_this.get(); relics && relics->WhenPlayerDead()) {
        if (PlayerManager* manager = PlayerManager::_this.get()) manager->PlayerRevive();
        return;
    }
    if (TimeManager* time = TimeManager::_this.get()) time->Pause();
    PopupManager* popups = PopupManager::_this.get();
    if (_bRevive_Chance) {
        if (popups) popups->PopupFinish(false);
        return;
    }
    // One rule with the revive popup: the run's cash counts with the account's, and a revive
    // water counts when at least one is held.
    GameDataManager* account = GameDataManager::_this.get();
    GameInfoManager* run = GameInfoManager::_this.get();
    // Account and run cash are summed in 64 bits: 10 and 25 make 35, which covers the price of 30.
    int64_t cash = account ? account->GetTotalCash() : 0;
    if (run) cash += run->GetTotalCash();
    int32_t water = 0;
    if (account)
        for (const MatPtr& m : account->GetGameData_Inven_Mat())
            if (m && m->_strNo == kReviveWater) water = std::max(water, m->_iCount);
    const bool canPay = cash >= kReviveCash || water >= 1;
    const auto progress = account ? account->GetSaveGameData_Progress() : nullptr;
    const int32_t adsLeft = progress ? progress->_iReviveAd : 0;
    // The popup may answer after the player is gone, so the callback holds a reference it can test
    // instead of a bare pointer.
    platform::Ref<Player> self(this);
    auto callback = [self](bool bCheck) {
        if (Player* p = self.get()) p->ReviveChance(bCheck);
    };
    if (canPay) {
        // The draw between two equal weights happens only if an ad is left. Its result just
        // selects which kind of revive popup opens, as the player can pay either way.
        const bool bAd = adsLeft >= 1 && FunctionManager::Choose({0.5f, 0.5f}) == 0;
        if (popups) popups->PopupRevive(callback, bAd);
        return;
    }
    // With no means to pay, the same draw decides whether an ad revive is offered at all;
    // otherwise the run ends.
    if (adsLeft >= 1 && FunctionManager::Choose({0.5f, 0.5f}) == 0) {
        if (popups) popups->PopupRevive(callback, true);
    } else if (popups) {
        popups->PopupFinish(false);
    }
}

void Player::Revive() {
    Invincible(true, GameDataDefine::_gSkillInvincibleTime);
    SetAnimation(PlayerAnimationState::REVIVE);
    // Must come after the REVIVE animation has cleared the dead flag. Death left the HP at 0, so
    // adding the maximum fills it, and the cap in UseHp absorbs any excess.
    UseHp(GetHpMax());
}

}  // namespace qm
