/*
 * Puts timed burn, poison, ice and stun states on enemies. ApplySpecialState sets the state flag
 * on the enemy and hands a coroutine to the shared scheduler; the coroutine shows an effect,
 * counts the time down by frame and clears the flag at the end. The flag is also the lock that
 * stops a second routine for the same state. Ice and stun both drive _fSpeedCoe, so stun takes
 * precedence over ice.
 */
#include "battle/SpecialState.hpp"

#include "battle/EffectManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"

namespace qm {

namespace {

// These numbers are passed to FindUnusedStateEffect as the effect kind, so renumbering them
// changes which effect is fetched.
enum StateEffect { kBurn = 0, kFrozen = 1, kPoison = 2, kStun = 3 };

// Returns an empty Ref when there is no EffectManager or no free effect; the state then runs its
// course without a visual.
platform::Ref<platform::GameObject> AttachEffect(Enemy& e, int kind) {
    EffectManager* fx = EffectManager::_this.get();
    platform::GameObject* go = fx ? fx->FindUnusedStateEffect(kind) : nullptr;
    if (!go) return {};
    go->transform()->SetParent(e._transSpecialStateEffectPos ? e._transSpecialStateEffectPos : e.transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->SetActive(true);
    return go;
}

// Switches the effect off without destroying it and empties the caller's Ref, so a second call
// does nothing.
void EndEffect(platform::Ref<platform::GameObject>& go) {
    if (platform::GameObject* g = go.get()) g->SetActive(false);
    go.reset();
}

void Tint(Enemy& e, const platform::Color& c) {
    for (const auto& m : e.GetMaterial())
        if (m) m->SetColor("_EmissionColor", c);
}

void StartOnScheduler(platform::Routine r) {
    if (CoroutineManager* co = CoroutineManager::_this.get()) co->StartUpdateCoroutine(std::move(r), nullptr);
}

// False for a missing enemy as well as a dead one; the Ref is tested before IsDead is called on
// it.
bool Alive(const platform::Ref<Enemy>& e) {
    return e && !e->IsDead();
}

}  // namespace

void SpecialState::ApplySpecialState(EnemySpecialState eState, Enemy* enemy, const std::vector<float>& values) {
    // A state that is already active is neither restarted nor extended by a new hit.
    if (!enemy || enemy->IsSpecialState(eState)) return;
    // Layout of values: duration, then for FIRE the tick interval and the damage. {3, 0.5, 10}
    // burns for 3 seconds with 10 damage about every half second; missing entries become 0, 1 and
    // 0.
    const float duration = values.empty() ? 0.0f : values[0];
    switch (eState) {
        case EnemySpecialState::FIRE: {
            const float interval = values.size() > 1 ? values[1] : 1.0f;
            const int32_t damage = values.size() > 2 ? static_cast<int32_t>(values[2]) : 0;
            // Set before the routine starts, so that the routine's own DeleteSpecialState always
            // comes after it, even with a zero duration.
            enemy->SetSpecialState(EnemySpecialState::FIRE, {});
            StartOnScheduler(IEFire(enemy, duration, interval, damage));
            break;
        }
        case EnemySpecialState::POISON:
            enemy->SetSpecialState(EnemySpecialState::POISON, {});
            StartOnScheduler(IEPoison(enemy, duration));
            break;
        case EnemySpecialState::ICE:
            // A stunned enemy cannot be frozen, but a frozen one can be stunned, which ends the
            // ice early.
            if (enemy->IsSpecialState(EnemySpecialState::STUN)) return;
            enemy->SetSpecialState(EnemySpecialState::ICE, {});
            StartOnScheduler(IEIce(enemy, duration));
            break;
        case EnemySpecialState::STUN:
            enemy->SetSpecialState(EnemySpecialState::STUN, {});
            StartOnScheduler(IEStun(enemy, duration));
            break;
        default:
            break;
    }
}

platform::Routine SpecialState::IEFire(platform::Ref<Enemy> enemy, float fTime, float fInterval, int32_t iDamage) {
    platform::Ref<platform::GameObject> fx = enemy ? AttachEffect(*enemy, kBurn) : platform::Ref<platform::GameObject>{};
    float countdown = fInterval;
    while (true) {
        // Tested at the top of each pass because the enemy may have died or vanished during the
        // yield. A tick can still land in the frame in which the time runs out.
        if (fTime <= 0 || !Alive(enemy)) {
            EndEffect(fx);
            if (enemy) enemy->DeleteSpecialState(EnemySpecialState::FIRE);
            co_return;
        }
        const float dt = platform::Time::deltaTime();
        fTime -= dt;
        countdown -= dt;
        if (countdown <= 0) {
            // Restarts from the full interval and drops the overshoot, so there is at most one
            // tick per frame. With interval 0.5 and frames of 0.2, the countdown goes 0.3, 0.1,
            // -0.1 and ticks on the third frame.
            countdown = fInterval;
            enemy->UseHp(-iDamage);
            if (TextEffectManager* te = TextEffectManager::_this.get())
                te->SetFloatingTextDmg(enemy->GetFloatingTextPos(), iDamage, GameDataDefine::_gColorFire, false);
        }
        co_yield nullptr;
    }
}

platform::Routine SpecialState::IEPoison(platform::Ref<Enemy> enemy, float fTime) {
    platform::Ref<platform::GameObject> fx = enemy ? AttachEffect(*enemy, kPoison) : platform::Ref<platform::GameObject>{};
    // No HP is taken here; the loop only keeps the flag and the effect up for the duration.
    while (fTime > 0 && Alive(enemy)) {
        fTime -= platform::Time::deltaTime();
        co_yield nullptr;
    }
    EndEffect(fx);
    if (enemy) enemy->DeleteSpecialState(EnemySpecialState::POISON);
}

platform::Routine SpecialState::IEIce(platform::Ref<Enemy> enemy, float fTime) {
    if (!enemy) co_return;
    platform::Ref<platform::GameObject> fx = AttachEffect(*enemy, kFrozen);
    Tint(*enemy, platform::Color(112.0f / 255.0f, 1, 1, 1));
    enemy->StopEnemy();
    enemy->_fSpeedCoe = 0;
    // A stun that arrives meanwhile ends the ice at once.
    while (fTime > 0 && Alive(enemy) && !enemy->IsSpecialState(EnemySpecialState::STUN)) {
        fTime -= platform::Time::deltaTime();
        co_yield nullptr;
    }
    if (enemy) {
        // Under a stun the speed must stay at zero; restoring it here would let the enemy move
        // while IEStun is still counting. IEStun restores it instead.
        if (!enemy->IsSpecialState(EnemySpecialState::STUN)) {
            enemy->ReturnOriAnimationSpeed();
            enemy->_fSpeedCoe = 1;
        }
        // Returns the emission to black, not to a saved earlier colour.
        Tint(*enemy, platform::Color(0, 0, 0, 1));
        enemy->DeleteSpecialState(EnemySpecialState::ICE);
    }
    EndEffect(fx);
}

platform::Routine SpecialState::IEStun(platform::Ref<Enemy> enemy, float fTime) {
    if (!enemy) co_return;
    enemy->StopEnemy();
    enemy->_fSpeedCoe = 0;
    platform::Ref<platform::GameObject> fx = AttachEffect(*enemy, kStun);
    while (fTime > 0 && Alive(enemy)) {
        fTime -= platform::Time::deltaTime();
        co_yield nullptr;
    }
    // Tests only that the enemy still exists, so a dead one also gets its speed and flag reset.
    if (enemy) {
        enemy->ReturnOriAnimationSpeed();
        enemy->_fSpeedCoe = 1;
        enemy->DeleteSpecialState(EnemySpecialState::STUN);
    }
    EndEffect(fx);
}

}  // namespace qm
