/*
 * Shields the enemies within a sphere around the aura, testing each enemy in use on every pass of
 * a coroutine. PlayOurora starts that loop and DisableOurora ends it through the shared _bUsed
 * flag. Check records the shields it gives in _listInvincibleEnemy, and Lift consults the lists of
 * other auras before removing one, so overlapping auras depend on these lists being accurate.
 */
#include "enemy_projectiles/Bullet_Ourora.hpp"

#include <algorithm>

#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

Bullet_Ourora::Bullet_Ourora() {
    RegisterMethod("SetOurora", &Bullet_Ourora::SetOurora);
    RegisterMethod("PlayOurora", &Bullet_Ourora::PlayOurora);
    RegisterMethod("DisableOurora", &Bullet_Ourora::DisableOurora);
}

void Bullet_Ourora::FirstUse() {
    if (_bListMade) return;
    _bListMade = true;
    _myTransform = transform();
    _listInvincibleEnemy.clear();
}

void Bullet_Ourora::SetOurora() {
    _bUsed = false;
    const bool first = !_bListMade;
    FirstUse();
    if (first)
        if (CoroutineManager* scheduler = CoroutineManager::_this.get())
            scheduler->StartUpdateCoroutine(IECheck(), gameObject());
    transform()->SetLocalScale(Vector3(0));
}

void Bullet_Ourora::PlayOurora() {
    // Must be set before the coroutine starts, because the loop exits as soon as it finds the flag
    // false.
    _bUsed = true;
    FirstUse();
    transform()->SetLocalScale(Vector3(0));
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IECheck(), gameObject());
    PlayAt(_soundOn);
}

// Stops the checks but lifts no shield: the list stays as it is until OnDisable releases it.
void Bullet_Ourora::DisableOurora() {
    _bUsed = false;
    transform()->SetLocalScale(Vector3(0));
    PlayAt(_soundOff);
}

void Bullet_Ourora::PlayAt(SoundNameFX sound) const {
    if (sound == SoundNameFX::fx_no_sound) return;
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(std::string(ToString(sound)), transform()->position());
}

void Bullet_Ourora::Check() {
    EnemyManager* enemies = EnemyManager::_this.get();
    if (!enemies) return;
    const float radius = transform()->localScale().x;
    const Vector3 centre = transform()->position();
    for (const auto& ref : enemies->_listInUseEnemy) {
        Enemy* e = ref.get();
        Enemy_TargetColision* target = e ? e->_scrEnemyTargetColision.get() : nullptr;
        if (!target) continue;
        const bool inside = FunctionManager::ColCheck_Sphere_Sphere(centre, target->transform()->position(), radius,
                                                                    target->GetTargetColliderRadius());
        // The state is set again on each pass while the enemy is inside, but the enemy is listed
        // only once.
        const bool held = Gave(target);
        if (inside) {
            e->SetSpecialState(EnemySpecialState::INVINCIBLE, {});
            if (!held) _listInvincibleEnemy.emplace_back(target);
        } else if (held) {
            // Only a shield this aura gave is taken back, and only when no other aura gives it.
            std::erase_if(_listInvincibleEnemy, [target](const auto& r) { return r.get() == target; });
            Lift(target);
        }
    }
}

bool Bullet_Ourora::Gave(const Enemy_TargetColision* target) const {
    return std::any_of(_listInvincibleEnemy.begin(), _listInvincibleEnemy.end(),
                       [target](const auto& r) { return r.get() == target; });
}

// With two overlapping auras, the first one left finds the target in the other's list and keeps
// the shield; leaving the second removes it.
void Bullet_Ourora::Lift(Enemy_TargetColision* target) const {
    Enemy* e = target ? target->GetEnemy() : nullptr;
    if (!e || !e->IsSpecialState(EnemySpecialState::INVINCIBLE)) return;
    if (EnemyManager::_this)  // outside a battle (or while it is torn down) no other aura counts
        for (const Bullet_Ourora* other : world().FindObjectsOfType<Bullet_Ourora>())
            if (other != this && other->Gave(target)) return;
    e->DeleteSpecialState(EnemySpecialState::INVINCIBLE);
}

platform::Routine Bullet_Ourora::IECheck() {
    // The reference is resolved again after every yield, so the loop ends if the aura is destroyed
    // between passes.
    platform::Ref<Bullet_Ourora> self(this);
    while (true) {
        Bullet_Ourora* a = self.get();
        if (!a || !a->_bUsed) co_return;
        a->Check();
        co_yield nullptr;
    }
}

void Bullet_Ourora::OnDisable() {
    // The list is emptied before any shield is lifted, so this aura no longer counts as a giver
    // and the loop runs over a list that nothing else can change.
    const std::vector<platform::Ref<Enemy_TargetColision>> gave = std::move(_listInvincibleEnemy);
    _listInvincibleEnemy.clear();
    for (const auto& ref : gave) Lift(ref.get());
}

}  // namespace qm
