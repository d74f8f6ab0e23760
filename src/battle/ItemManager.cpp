/*
 * Turns a chapter's drop tables into weights and hands out the drops drawn from them. Init builds
 * a row list and a weight list for equipment and another pair for materials; DropItem uses the
 * index drawn from the weights directly in the row list, so each pair must keep the same order.
 * Spawn adds a started drop to _listDropItem, and the drop's finish callback removes it through
 * AbsorbToPlayerFinish. Without an EffectManager no drop is made.
 */
#include "battle/ItemManager.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/DropItem.hpp"
#include "battle/EffectManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Random.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

// Chances 0.2 and 0.3 with boost 1.5 give weights 0.3 and 0.45, a total of 0.75 and a "nothing"
// weight of 0.25. With boost 3 they give 0.6 and 0.9, the total is 1.5 and "nothing" becomes 0.
// The total handed back covers the rows only.
std::vector<double> ItemManager::BuildChances(const std::vector<double>& rowChances, double boost, double& total) {
    std::vector<double> out;
    out.reserve(rowChances.size() + 1);
    total = 0;
    for (double c : rowChances) {
        const double weight = c * boost;
        out.push_back(weight);
        total += weight;
    }
    // This entry's index equals the number of rows, which is how DropItem recognises an empty
    // draw.
    out.push_back(std::max(0.0, 1.0 - total));
    return out;
}

// Forgets the last chapter's drops, collected or not. Without an EquipmentManager both row lists
// stay empty and each weight list holds just the "nothing" entry.
void ItemManager::Init(int32_t iChapterNo) {
    _listDropItem.clear();
    _listDropEquipData.clear();
    _listDropMatData.clear();
    const int32_t mode = GameDataDefine::GetModeNo();
    if (EquipmentManager* equips = EquipmentManager::_this.get()) {
        _listDropEquipData = equips->GetDropData_Equip(iChapterNo, mode);
        _listDropMatData = equips->GetDropData_Material(iChapterNo, mode);
    }
    const GameDataManager* account = GameDataManager::_this.get();
    // With a final clear of chapter 3, chapter 4 uses Chance and chapter 3 uses ChanceAgain. No
    // account data counts as a first clear.
    const bool firstClear = !account || account->GetFinalClearChapterNo() < iChapterNo;
    std::vector<double> equip, mat;
    for (const DropEquipData* row : _listDropEquipData) equip.push_back(firstClear ? row->Chance : row->ChanceAgain);
    for (const DropMaterialData* row : _listDropMatData) mat.push_back(firstClear ? row->Chance : row->ChanceAgain);
    _arrDropChance_Equip = BuildChances(equip, GameDataDefine::_gEquipBoostValue, _fTotalDropChance_Equip);
    _arrDropChance_Mat = BuildChances(mat, GameDataDefine::_gMaterialBoostValue, _fTotalDropChance_Mat);
}

bool ItemManager::Spawn(qm::DropItem* drop, int32_t iType, int32_t iAmount, const std::string& strNo,
                        const platform::Vector3& vec3Pos, platform::Transform* transTarget) {
    if (!drop) return false;
    drop->gameObject()->SetActive(true);
    // The callback captures nothing and looks the manager up when it runs, so a drop that finishes
    // after the manager is gone changes nothing here.
    auto finish = [](qm::DropItem* d) {
        if (ItemManager::_this) ItemManager::_this->AbsorbToPlayerFinish(d);
    };
    // Types 0 and 2 are plain amounts; the others also carry the number of their table row.
    if (iType == 0 || iType == 2)
        drop->SetDropItem(iType, iAmount, vec3Pos, transTarget, finish);
    else
        drop->SetDropItem(iType, strNo, iAmount, vec3Pos, transTarget, finish);
    _listDropItem.emplace_back(drop);
    return true;
}

void ItemManager::DropItem(int32_t iType, int32_t iAmount, const platform::Vector3& vec3Pos,
                           platform::Transform* transTarget, const std::string& /*strNo*/) {
    EffectManager* effects = EffectManager::_this.get();
    if (!effects) return;
    switch (iType) {
        case 0:
            if (Spawn(effects->FindUnusedDropGold(), 0, iAmount, "", vec3Pos, transTarget))
                battle::Trace(world(), fmt::format("drop: gold {}", iAmount));
            return;
        case 2: {
            const PlayerManager* players = PlayerManager::_this.get();
            const Player* player = players ? players->GetPlayer() : nullptr;
            const RelicManager* relics = RelicManager::_this.get();
            const StageManager* stages = StageManager::_this.get();
            // The bonuses add up on a base of 1 and then multiply the amount: 0.25 from the player
            // and 0.25 from relics make 1.5, so an amount of 20 heals 30 before the chapter and
            // relic factors. A missing manager adds 0 here or multiplies by 1 below. The fraction
            // is cut off when the drop is spawned.
            const float rate = (player ? player->GetHealRate() : 0.0f) + 1.0f +
                               (relics ? relics->GetRelicHealRate() : 0.0f) +
                               (players ? players->GetTalentValueSum(1) : 0.0f);
            const float heal = rate * static_cast<float>(iAmount) * (stages ? stages->_fChapterHealCoe : 1.0f) *
                               (relics ? relics->GetRelicDecreasedHPRate() : 1.0f);
            if (Spawn(effects->FindUnusedDropHP(), 2, static_cast<int32_t>(heal), "", vec3Pos, transTarget))
                battle::Trace(world(), fmt::format("drop: heal {}", static_cast<int32_t>(heal)));
            return;
        }
        case 3: {
            if (_listDropEquipData.empty()) return;
            const auto index = static_cast<std::size_t>(FunctionManager::Choose(_arrDropChance_Equip));
            // Catches the "nothing" entry; a negative result would also end here, since the cast
            // makes it huge.
            if (index >= _listDropEquipData.size()) return;
            const std::string& no = _listDropEquipData[index]->Equip_No;
            qm::DropItem* drop = effects->FindUnusedDropEquip();
            if (!drop) return;
            Spawn(drop, 3, 1, no, vec3Pos, transTarget);
            // The run's record is written at the spawn, not at the pickup, and only once a drop
            // object has been found.
            if (GameInfoManager::_this) GameInfoManager::_this->SetInfo_Equip(no);
            battle::Trace(world(), fmt::format("drop: equipment {} (in the run)", no));
            return;
        }
        case 4: {
            if (_listDropMatData.empty()) return;
            const auto index = static_cast<std::size_t>(FunctionManager::Choose(_arrDropChance_Mat));
            if (index >= _listDropMatData.size()) return;
            const DropMaterialData& row = *_listDropMatData[index];
            const int32_t amount = platform::Random::Range(row.Min_Qty, row.Max_Qty + 1);
            int32_t number = 0;
            // std::stoi throws on text without a leading number or on one too large; the 0 then
            // makes the row kind 4 and it still drops.
            try {
                number = std::stoi(row.Material_No);
            } catch (...) {
                number = 0;
            }
            // 42999 is still kind 4 and 43000 is kind 5. Only kind 4 goes into the run's record.
            const int32_t kind = number > 42999 ? 5 : 4;
            qm::DropItem* drop = effects->FindUnusedDropMaterial();
            if (!drop) return;
            Spawn(drop, kind, amount, row.Material_No, vec3Pos, transTarget);
            if (kind == 4 && GameInfoManager::_this) GameInfoManager::_this->SetInfo_Material(row.Material_No, amount);
            battle::Trace(world(), fmt::format("drop: material {} x{}{}", row.Material_No, amount,
                                               kind == 4 ? " (in the run)" : ""));
            return;
        }
        default:
            return;
    }
}

void ItemManager::AbsorbToPlayerFinish(qm::DropItem* scr) {
    // Empty references go out together with the finished drop, so they do not keep
    // IsAbsorbItemFinish false after this call.
    std::erase_if(_listDropItem, [scr](const platform::Ref<qm::DropItem>& d) { return !d || d.get() == scr; });
}

}  // namespace qm
