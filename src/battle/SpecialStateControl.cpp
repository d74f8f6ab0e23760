/*
 * Keeps the special states of one object in a list and ties a visual to INVINCIBLE. Setting that
 * state claims an unused effect and points it at this object's transform. Deleting the state, or
 * clearing the list, switches the effect off and forgets it.
 */
#include "battle/SpecialStateControl.hpp"

#include <algorithm>

#include "battle/EffectManager.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

namespace {
constexpr int kInvincibleEffect = 4;
}

void SpecialStateControl::SetSpecialState(EnemySpecialState state) {
    // The check on _effect keeps a repeated INVINCIBLE from claiming a second effect. With no
    // effect to be had, the state is still listed below.
    if (state == EnemySpecialState::INVINCIBLE && !_effect) {
        EffectManager* fx = EffectManager::_this.get();
        platform::GameObject* go = fx ? fx->FindUnusedStateEffect(kInvincibleEffect) : nullptr;
        if (go) {
            go->SetActive(true);
            if (auto* e = go->GetComponent<Effect>()) {
                e->SetTarget(transform());
                _effect = e;
            }
        }
    }
    if (!IsSpecialState(state)) _listSpecialState.push_back(state);
}

void SpecialStateControl::DeleteSpecialState(EnemySpecialState state) {
    // While STONE is listed, the visual outlasts INVINCIBLE.
    if (state == EnemySpecialState::INVINCIBLE && !IsSpecialState(EnemySpecialState::STONE)) HideEffect();
    auto it = std::find(_listSpecialState.begin(), _listSpecialState.end(), state);
    if (it != _listSpecialState.end()) _listSpecialState.erase(it);
}

bool SpecialStateControl::IsSpecialState(EnemySpecialState state) const {
    return std::find(_listSpecialState.begin(), _listSpecialState.end(), state) != _listSpecialState.end();
}

void SpecialStateControl::AllDeleteSpecialState() {
    HideEffect();
    _listSpecialState.clear();
}

void SpecialStateControl::HideEffect() {
    if (Effect* e = _effect.get()) e->gameObject()->SetActive(false);
    _effect = nullptr;
}

}  // namespace qm
