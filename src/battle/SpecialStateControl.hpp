#pragma once
// SpecialStateControl: a self-contained special-state list for one scene object, showing the
// invincible visual while the object is invincible.
#include <vector>

#include "battle/Effect.hpp"
#include "enemies/EnemyEnums.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class SpecialStateControl : public platform::Component {
public:
    platform::Ref<Effect> _effect;
    std::vector<EnemySpecialState> _listSpecialState;

    void SetSpecialState(EnemySpecialState state);
    void DeleteSpecialState(EnemySpecialState state);
    bool IsSpecialState(EnemySpecialState state) const;
    void AllDeleteSpecialState();
    bool IsStop() const { return IsSpecialState(EnemySpecialState::ICE) || IsSpecialState(EnemySpecialState::STUN); }
    bool IsHide() const { return IsSpecialState(EnemySpecialState::HIDE); }

private:
    void HideEffect();
};

}  // namespace qm
