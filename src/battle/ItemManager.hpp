#pragma once
// ItemManager: the kill drops of a battle. Draws equipment and materials by the chapter's
// weights, spawns the pooled drop objects, and keeps the drops not collected yet, on which the
// room's clear check waits.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class DropItem;

class ItemManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(ItemManager)

    std::vector<platform::Ref<qm::DropItem>> _listDropItem;
    std::vector<const DropEquipData*> _listDropEquipData;
    std::vector<const DropMaterialData*> _listDropMatData;
    // One weight per row, then the weight of "nothing".
    std::vector<double> _arrDropChance_Equip;
    double _fTotalDropChance_Equip = 0;
    std::vector<double> _arrDropChance_Mat;
    double _fTotalDropChance_Mat = 0;

    void Init(int32_t iChapterNo);
    void DropItem(int32_t iType, int32_t iAmount, const platform::Vector3& vec3Pos, platform::Transform* transTarget,
                  const std::string& strNo);
    bool IsAbsorbItemFinish() const { return _listDropItem.empty(); }
    void AbsorbToPlayerFinish(qm::DropItem* scr);

    // The weights of a draw: each row's chance times the boost, then "nothing" = 1 - their sum,
    // never below 0 (the draw normalises, so boosts past 1 still draw every row by its weight).
    static std::vector<double> BuildChances(const std::vector<double>& rowChances, double boost, double& total);

private:
    // False when no drop object could be had.
    bool Spawn(qm::DropItem* drop, int32_t iType, int32_t iAmount, const std::string& strNo,
               const platform::Vector3& vec3Pos, platform::Transform* transTarget);
};

}  // namespace qm
