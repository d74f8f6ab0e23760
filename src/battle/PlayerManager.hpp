#pragma once
// PlayerManager: sets the player character up for a battle (the character of the selected
// number among one object per character, its stats, bars, weapon, skill, drone and spawn
// portal, the joystick), runs each room's entry and exit through the portal, revives, and
// answers the loadout queries.
#include <memory>
#include <vector>

#include "battle/Equip_Weapon.hpp"
#include "battle/EquipmentManager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class AnimationFunction;
class Drone;
class Player;
class PlayerUI;
class Player_Fire;
class SkillManager;

class PlayerManager : public platform::Component {
  public:
    static inline platform::Ref<PlayerManager> _this;

    // ---- set in the scene
    platform::Ref<PlayerUI> _scrCharacterUI;
    platform::Ref<AnimationFunction> _animFuncPlayerSpawn;
    platform::Ref<platform::GameObject> _goRevive;
    std::vector<platform::Ref<Player>> _listPlayer;
    platform::Ref<Player_Fire> _scrPlayerFire;
    platform::Ref<SkillManager> _scrPlayerSkill;
    platform::Ref<platform::GameObject> _effectDebuffMoveSlow;
    platform::Ref<platform::GameObject> _effectDebuffAtkSSlow;
    platform::Ref<platform::GameObject> _effectDebuffAtkCancle;
    platform::Ref<platform::GameObject> _effectHitted;
    bool _bControlByMouse = true;
    std::vector<platform::Ref<Drone>> _listDrone;

    // ---- runtime
    std::vector<EquipmentDataPtr> _listPlayerEquipedItem;
    platform::Ref<Player> _scrPlayer;

    int ExecutionOrder() const override { return -800; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void EnterMapStart();
    void EnablePortal(bool bEnable);
    void EnterMapFinish();
    void EnterPortal();
    void PlayerRevive();

    Player* GetPlayer() const { return _scrPlayer.get(); }
    PlayerUI* GetCharacterUI() const { return _scrCharacterUI.get(); }
    Player_Fire* GetPlayerFire() const { return _scrPlayerFire.get(); }
    SkillManager* GetSkillManager() const { return _scrPlayerSkill.get(); }
    bool IsControlByMouse() const { return _bControlByMouse; }

    // ---- loadout queries
    // Sums over the loadout; none when it is empty.
    std::unique_ptr<EquipmentData> GetEquipedItemTotalStat() const;
    // The first entry of that part, else an empty row.
    EquipmentData FindEquipedItemData(int32_t iPart) const;
    const std::vector<EquipmentDataPtr>& GetEquipedItemDataList() const { return _listPlayerEquipedItem; }
    Equip_Weapon GetCurrentWeapon() const;
    int32_t GetCurrentArmor() const;
    int32_t GetCurrentHat() const;
    int32_t GetCurrenDrone() const;
    Drone* GetDrone() const;
    float GetTalentValueSum(int32_t iTalentOrder) const;

  private:
    const EquipmentData* FindPart(Equipment part) const;
    bool hookInstalled_ = false;
};

}  // namespace qm
