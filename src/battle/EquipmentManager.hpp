#pragma once
// EquipmentManager: the equipment, material, drop, upgrade, dismantle, option and drone
// lookups (lobby and battle), and in battle the equipped loadout with level-scaled attack and
// HP. Lookups scan their table lists in table order.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct JsonData_Total;

using EquipmentDataPtr = std::shared_ptr<EquipmentData>;

class EquipmentManager : public platform::Component {
  public:
    static inline platform::Ref<EquipmentManager> _this;
    static constexpr const char* kNoWeaponNo = "41010100";

    std::span<const EquipmentData> _listEquipment;
    std::span<const DropEquipData> _listDropData_Equip;
    std::span<const EquipmentUpgradeCost> _listEquipmentUpgradeCost;
    std::span<const MaterialData> _listMaterialData;
    std::span<const DropMaterialData> _listDropData_Mat;
    std::span<const EquipDismantleClassData> _listEquipDismatleData_Class;
    std::span<const EquipDismantleLvData> _listEquipDismatleData_Lv;
    std::span<const EquipOptionData> _listEpicOptionData;
    std::span<const DroneData> _listDroneData;
    // One entry per equipped item, levelled copies; the empty weapon slot is the table row itself.
    std::vector<EquipmentDataPtr> _listPlayerEquipedItem;
    DroneData _equipedDroneData;

    int ExecutionOrder() const override { return -900; }
    void Awake() override;
    void OnDestroy() override;
    // Takes the lists from a table set (what Awake does with the table manager's set).
    void Init(std::shared_ptr<JsonData_Total> tables);

    const EquipmentData* FindEquipment(const std::string& strNo) const;
    const EquipmentData* FindEquipment(int32_t iGroup, int32_t iClass) const;
    std::span<const EquipmentData> GetEquipmentDataList() const { return _listEquipment; }
    std::vector<const DropEquipData*> GetDropData_Equip(int32_t iChapter, int32_t iMode) const;
    std::span<const EquipmentUpgradeCost> GetEquipUpgradeDataList() const {
        return _listEquipmentUpgradeCost;
    }
    const EquipmentUpgradeCost* FindEquipUgradeData(int32_t iLv) const;
    const MaterialData* FindMaterialData(const std::string& strNo) const;
    std::span<const MaterialData> GetMaterialDataList() const { return _listMaterialData; }
    std::vector<const DropMaterialData*> GetDropData_Material(int32_t iChapter, int32_t iMode) const;
    const EquipDismantleClassData* GetEquipDismantleData_Class(int32_t iClass) const;
    const EquipDismantleLvData* GetEquipDismantleData_Lv(int32_t iLv) const;
    std::span<const EquipOptionData> GetEpicOptionDataList() const { return _listEpicOptionData; }
    const DroneData* FindDroneData(const std::string& strEquipmentNo) const;

    // Builds the battle loadout from the account's equipped items.
    void StartGame() { SetEquipedItem(); }
    const std::vector<EquipmentDataPtr>& GetEquipedItem() const { return _listPlayerEquipedItem; }
    const DroneData& GetEquipedDroneData() const { return _equipedDroneData; }

  private:
    void SetEquipedItem();

    std::shared_ptr<JsonData_Total> tables_;
};

}  // namespace qm
