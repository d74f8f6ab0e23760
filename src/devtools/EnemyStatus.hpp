#pragma once
// EnemyStatus: a stand-alone HP and attack component (not an enemy base) with a floating HP
// bar that hides 2 s after the last change of HP.
// Enemy_Object: a destructible object with HP and an attack value that swaps its model for a
// death effect when its HP runs out and deactivates itself after a delay.
#include <memory>

#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class CharacterUI;
class Enemy;

class EnemyStatus : public platform::Component {
public:
    void Init(std::shared_ptr<const EnemyData> data, int iLocator);
    const EnemyData* GetData() const { return _clEnemyData.get(); }
    int GetHp() const { return _iHp; }
    virtual float GetHpRatio() const;
    bool IsDead() const { return _iHp <= 0; }
    // A signed change (negative for damage); ignored once dead, kept at most the row's HP.
    void UseHp(int iHp);
    int GetAtDmg() const;
    void SetAttackCoe(float fAttackCoe) { _fAttackCoe = fAttackCoe; }
    void Dead();

    CharacterUI* GetHpBar() const { return _scrCharacterUI.get(); }

private:
    void HideHpBar();
    static platform::Routine IEEnableHPBar(platform::Ref<EnemyStatus> self, int life);

    platform::Ref<CharacterUI> _scrCharacterUI;
    std::shared_ptr<const EnemyData> _clEnemyData;
    float _fHPBarLifeTime = 0;
    float _fAttackCoe = 0;
    int _iHp = 0;
    int _iLocator = 0;  // 1 = boss
    int _iBar = 0;      // bumped when a bar is released, so its routine ends
};

class Enemy_Object : public platform::Component {
public:
    // ---- set on the object template
    platform::Ref<platform::GameObject> _goDeadEffect;
    platform::Ref<platform::GameObject> _goModel;
    float _fDestroyDelayTime = 0;

    int AtkDmg = 0;
    float Hp = 0;

    Enemy_Object();
    void SetData(Enemy* enemy, float fHp, int fAtkDmg);
    // A signed change (negative for damage); ignored once the model is hidden (dead).
    void UseHp(float fHp);
    void SetTarget(platform::Transform* transTarget) { _transTarget = transTarget; }
    void OnDisable() override { CancelInvoke(); }

protected:
    virtual void Destroy();

private:
    platform::Ref<Enemy> _enemy;
    platform::Transform* _transTarget = nullptr;  // not read
};

}  // namespace qm
