/*
 * Keeps the HP of an enemy component with a floating bar, and of a destructible object with a
 * model and a death effect. In EnemyStatus, UseHp drives everything: it changes the HP, takes an
 * unused bar from the UIManager when none is held, and starts a routine that releases it once its
 * time is up. Init has to come first, because HP starts at 0 and that counts as dead.
 */
#include "devtools/EnemyStatus.hpp"

#include <algorithm>

#include "battle_ui/CharacterUI.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {
constexpr float kHpBarLifeTime = 2;
constexpr float kHpBarHeight = 4;
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] EnemyStatus
// ---------------------------------------------------------------------------------------------

void EnemyStatus::Init(std::shared_ptr<const EnemyData> data, int iLocator) {
    _clEnemyData = std::move(data);
    // Without a data row the HP is 0, so UseHp ignores every change.
    _iHp = _clEnemyData ? _clEnemyData->HP : 0;
    _iLocator = iLocator;
}

float EnemyStatus::GetHpRatio() const {
    const int max = _clEnemyData ? _clEnemyData->HP : 0;
    return max > 0 ? static_cast<float>(_iHp) / static_cast<float>(max) : 0.0f;
}

int EnemyStatus::GetAtDmg() const {
    const float at = _clEnemyData ? static_cast<float>(_clEnemyData->At) : 0.0f;
    // Rounded toward zero: a coefficient of 1.5 and an At of 5 give 7. The coefficient starts at
    // 0, so damage is 0 until SetAttackCoe is called.
    return static_cast<int>(_fAttackCoe * at);
}

void EnemyStatus::UseHp(int iHp) {
    if (_iHp <= 0) return;
    _iHp += iHp;
    if (_iHp <= 0) {
        _iHp = 0;
        HideHpBar();
        Dead();
    } else {
        // Healing stops at the maximum: 90 of 100 plus 20 ends at 100.
        if (_clEnemyData) _iHp = std::min(_iHp, _clEnemyData->HP);
        // Also prolongs a bar already shown, since its running routine counts down this same
        // field.
        _fHPBarLifeTime = kHpBarLifeTime;
        if (CharacterUI* bar = _scrCharacterUI.get()) {
            bar->SetHPGage(GetHpRatio());
        } else if (UIManager* ui = UIManager::_this.get()) {
            // With no bar free the HP still changes, and the next change tries again.
            if (CharacterUI* fresh = ui->FindUnusedHpBar()) {
                fresh->Init(transform(), kHpBarHeight, true);
                fresh->SetHPGage(GetHpRatio());
                fresh->gameObject()->SetActive(true);
                _scrCharacterUI = fresh;
                if (CoroutineManager* scheduler = CoroutineManager::_this.get())
                    scheduler->StartUpdateCoroutine(IEEnableHPBar(this, _iBar), gameObject());
            }
        }
    }
    // Comes after both branches, so the boss bar is also refreshed by the blow that kills.
    if (_iLocator == 1)
        if (UIManager* ui = UIManager::_this.get()) ui->SetBossHpBar();
}

void EnemyStatus::Dead() {
    _iHp = 0;
    HideHpBar();
}

void EnemyStatus::HideHpBar() {
    if (CharacterUI* bar = _scrCharacterUI.get()) bar->gameObject()->SetActive(false);
    // Raised only when a bar was held, and before the reference is dropped.
    if (_scrCharacterUI) ++_iBar;
    _scrCharacterUI.reset();
}

// Ends once its number is out of date. If a bar is released and another taken before this routine
// resumes, the old one stops instead of counting the new bar's time down twice as fast.
platform::Routine EnemyStatus::IEEnableHPBar(platform::Ref<EnemyStatus> self, int bar) {
    while (true) {
        EnemyStatus* s = self.get();
        if (!s || s->_iBar != bar || !s->_scrCharacterUI) co_return;
        s->_fHPBarLifeTime -= platform::Time::deltaTime();
        if (s->_fHPBarLifeTime <= 0) {
            s->HideHpBar();
            co_return;
        }
        co_yield nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Enemy_Object
// ---------------------------------------------------------------------------------------------

Enemy_Object::Enemy_Object() { RegisterMethod("Destroy", &Enemy_Object::Destroy); }

void Enemy_Object::SetData(Enemy* enemy, float fHp, int fAtkDmg) {
    // A new life: a removal still pending from the last death must not take the object now.
    CancelInvoke("Destroy");
    AtkDmg = fAtkDmg;
    Hp = fHp;
    _enemy = enemy;
    if (platform::GameObject* model = _goModel.get()) model->SetActive(true);
    if (platform::GameObject* effect = _goDeadEffect.get()) effect->SetActive(false);
}

void Enemy_Object::UseHp(float fHp) {
    platform::GameObject* model = _goModel.get();
    // A hidden model marks the object as dead, so further hits cannot start the effect and the
    // removal again.
    if (!model || !model->activeSelf()) return;
    Hp += fHp;
    if (Hp <= 0) {
        model->SetActive(false);
        if (platform::GameObject* effect = _goDeadEffect.get()) effect->SetActive(true);
        // The delay leaves the death effect visible before the whole object goes inactive.
        Invoke("Destroy", _fDestroyDelayTime);
    }
}

// Deactivates only, so SetData can give the same object a new life; SetData shows the model but
// does not activate the object itself.
void Enemy_Object::Destroy() { gameObject()->SetActive(false); }

}  // namespace qm
