#pragma once
// HpControl: HP for a scene object that is no enemy (a destructible prop or structure), with a
// floating HP bar shown for 2 s after each hit, a death callback, and an optional link to the
// boss HP bar.
#include <cstdint>
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class CharacterUI;

class HpControl : public platform::Component {
public:
    static constexpr float kBarLifeTime = 2.0f;
    static constexpr float kDefaultBarHeight = 4.0f;

    platform::Ref<platform::GameObject> _transHpBarPos;
    bool _bAttackPossible = true;
    platform::Ref<CharacterUI> _scrCharacterUI;
    std::function<void()> _actionDead;
    bool IsDead = false;
    int32_t Hp = 0;
    int32_t ObjType = 0;  // 1: a boss object whose hits refresh the boss HP bar
    float _fHPBarLifeTime = 0;
    int32_t MaxHp = 0;

    void Init(std::function<void()> actionDead, int32_t iObjType);
    void SetHp(int32_t iHp) { MaxHp = Hp = iHp; }
    float GetHpRatio() const { return MaxHp != 0 ? static_cast<float>(Hp) / static_cast<float>(MaxHp) : 0.0f; }
    // Negative is damage. The death callback runs at the first lethal change only.
    void UseHp(int32_t iHp);
    bool IsAttackPossible() const { return _bAttackPossible; }

    static platform::Routine IEEnableHPBar(platform::Ref<HpControl> self);

private:
    void HideBar();
};

}  // namespace qm
