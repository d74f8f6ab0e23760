#pragma once
// EffectManager: the battle's store of visual effects and pooled battle objects. Hit, spawn
// and end effects, warning areas and the drops come from the pool manager by template name;
// status visuals and sector areas from lists of their own that only grow.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class DropItem;
class Effect_Acquire_Relic;

class WarningRange;

class EffectManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(EffectManager)

    static constexpr int kStateKinds = 6;  // burn, frozen, poison, stun, invincible, attack up

    // Templates, by name.
    std::string _goEnemyBulletDisableEffect;
    std::string _goHitEffectNormal;
    std::string _goSkillHitEffectNormal;
    std::string _goPlayerProjectileColisionWall;
    std::string _goCritical;
    std::string _goSpawn;
    std::string _goBurn, _goFrozen, _goIntoxication, _goStun, _goSlimeInvincible, _goSlimeAtkUp;
    std::string _scrWarningMonster;
    std::string _scrDropGold, _scrDropSoul, _scrDropHp, _scrDropEquip, _scrDropMaterial;
    std::string _scrSector;
    // The two single effects, objects of the scene.
    platform::Ref<Effect_Acquire_Relic> _scrAcquireRelic;
    platform::Ref<Effect_Acquire_Relic> _scrHeal;

    using List = std::vector<platform::Ref<platform::GameObject>>;
    List _listBurn, _listFrozen, _listIntoxication, _listStun, _listSlimeInvincible, _listSlimeAtkUp;
    List _listSector;

    void Init();

    platform::GameObject* FindUnusedEffect(std::string_view templateName);
    platform::GameObject* FindUnusedEffect(std::string_view templateName, const platform::Vector3& pos);
    platform::GameObject* FindUnusedEffect(std::string_view templateName, const platform::Vector3& pos,
                                           platform::Transform* lookTarget);
    // A zero direction leaves the instance's rotation as it was.
    platform::GameObject* FindUnusedEffect(std::string_view templateName, const platform::Vector3& pos,
                                           const platform::Vector3& lookDir);
    platform::GameObject* FindUnusedHitEffect(const platform::Vector3& pos, const platform::Vector3& dir);
    platform::GameObject* FindUnusedCriticalEffect(const platform::Vector3& pos, const platform::Vector3& dir);
    platform::GameObject* FindUnusedSkillHitEffect(const platform::Vector3& pos);
    platform::GameObject* FindUnusedPlayerProjectileColisionWall(const platform::Vector3& pos);
    platform::GameObject* FindUnusedSpawnEffect(const platform::Vector3& pos);
    platform::GameObject* FindUnusedBulletDisableEffect(const platform::Vector3& pos);
    WarningRange* FindUnusedWarningMonsterEffect();
    // A free status visual of the kind (0 to 5), not activated; none for any other kind.
    platform::GameObject* FindUnusedStateEffect(int iType);
    qm::DropItem* FindUnusedDropGold();
    qm::DropItem* FindUnusedDropHP();
    qm::DropItem* FindUnusedDropEquip();
    qm::DropItem* FindUnusedDropMaterial();
    platform::GameObject* FindUnusedSector();
    Effect_Acquire_Relic* GetAcquireRelicEffect() const { return _scrAcquireRelic.get(); }
    Effect_Acquire_Relic* GetAcquireRelicEffect_Heal() const { return _scrHeal.get(); }

private:
    // The first inactive instance of the list, else a new one of the template appended to it.
    platform::GameObject* FindUnusedInList(List& list, const std::string& templateName);
    qm::DropItem* FindUnusedDrop(const std::string& templateName);
};

}  // namespace qm
