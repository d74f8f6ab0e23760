/*
 * Turns the option rows that match the equipped items into plain modifier fields, which the battle
 * then reads. OptionCheck takes the loadout from EquipmentManager, so it has to run after that
 * loadout is built. It adds to fields that nothing here clears, so a second pass would count the
 * summed options twice. The ignore checks draw on stored chances, and EpicOptionFunc turns the
 * stored boss-kill rate into HP for the player.
 */
#include "battle/EpicOptionManager.hpp"

#include "abilities/RelicManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"

namespace qm {

void EpicOptionManager::OnDestroy() {
    if (_this.get() == this) _this.reset();
}

// Without an equipment manager the fields keep their defaults. Each item is checked against the
// whole table, so two items of the same group and class both add their options.
void EpicOptionManager::OptionCheck() {
    EquipmentManager* equipment = EquipmentManager::_this.get();
    if (!equipment) return;
    const auto options = equipment->GetEpicOptionDataList();
    for (const EquipmentDataPtr& item : equipment->GetEquipedItem()) {
        for (const EquipOptionData& row : options) {
            // An item of class 3 takes the rows of classes 1, 2 and 3 in its group and skips class
            // 4.
            if (row.Group != item->Group || row.Class > item->Class) continue;
            const float v = row.Option_Value;
            switch (row.Option_Type) {
                case 1:
                    _fFirstDamage += v;
                    break;
                case 2:
                    // Assigned, not summed: the last matching row sets the value, and the count is
                    // 5 however many rows match.
                    _fFireSmgDamageUp = v;
                    _fFireSmgDamageUpCount = 5;
                    break;
                case 3:
                    _bShotgunReloadCancle = true;
                    break;
                case 4:
                    // A fixed count replaces the default of 2; the row's value is not used.
                    _iSniperPenetrateCount = 3;
                    break;
                case 5:
                    _fBombRange = v;
                    break;
                case 6:
                    _fHealStageUp += v;
                    break;
                case 7:
                    _fCollisionStunTime_Body += v;
                    break;
                case 8:
                    _fCollisionIgnoreChance_Body += v;
                    break;
                case 9:
                    _fDamageReflection_Body += v;
                    break;
                case 10:
                    _fCollisiontStunTime_Projectile += v;
                    break;
                case 11:
                    _fCollisionIgnoreChance_Projectile += v;
                    break;
                case 12:
                    _fDamageReflection_Projectile += v;
                    break;
                case 13:
                    _fNuckback += v;
                    break;
                case 14:
                    _fBulletSpeed += v;
                    break;
                case 15:
                    _fCriticalDmg += v;
                    break;
                case 17:
                    _fMoveSpeed += v;
                    break;
                case 18:
                    _fHealBossKill += v;
                    break;
                case 19:
                    _fRangeUp += v;
                    break;
                case 20:
                    _fLauncherBoomDmgUp += v;
                    break;
                default:
                    break;  // other types change nothing
            }
        }
    }
}

// Choose gets the weights of both outcomes and index 0 means ignored, so a chance of 0.25 is drawn
// against 0.75.
bool EpicOptionManager::IsCollisionIgnore_Body() const {
    const float p = _fCollisionIgnoreChance_Body;
    return FunctionManager::Choose({p, 1 - p}) == 0;
}

bool EpicOptionManager::IsCollisionIgnore_Projectile() const {
    const float p = _fCollisionIgnoreChance_Projectile;
    return FunctionManager::Choose({p, 1 - p}) == 0;
}

void EpicOptionManager::EpicOptionFunc() {
    if (_fHealBossKill <= 0) return;
    PlayerManager* manager = PlayerManager::_this.get();
    Player* player = manager ? manager->GetPlayer() : nullptr;
    if (!player) return;
    RelicManager* relics = RelicManager::_this.get();
    const float healRate = relics ? relics->GetRelicHealRate() : 0.0f;
    const float decreased = relics ? relics->GetRelicDecreasedHPRate() : 1.0f;
    // With a rate of 0.25, 200 maximum HP, a relic heal rate of 0.5 and a decrease factor of 1,
    // this gives 0.25 * 200 * 1.5 * 1 = 75; the cast drops any fraction.
    const auto heal = static_cast<int32_t>(_fHealBossKill * static_cast<float>(player->GetHpMax()) *
                                           (1 + healRate) * decreased);
    if (TextEffectManager* texts = TextEffectManager::_this.get())
        texts->SetFloatingTextDmg(player->GetTargetingTrans()->position(), heal,
                                  GameDataDefine::_gColorEnergy, false);
    player->UseHp(heal);
}

}  // namespace qm
